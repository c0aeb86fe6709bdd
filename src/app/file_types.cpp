/*
 * Builds the single text file type on the first call and lists it; Text and pAllFileTypes hand out
 * raw pointers to the object that the unique_ptr here owns.
 */
#include "app/file_types.h"

namespace FileTypes1 {

namespace {
std::unique_ptr<FileType> text;
std::vector<FileType*> allFileTypes;
}  // namespace

FileType* Text() { return text.get(); }
const std::vector<FileType*>& pAllFileTypes() { return allFileTypes; }

void _Initialize() {
  // Running the body again would free the type that allFileTypes still points at.
  if (text) return;
  text = std::make_unique<FileType>();
  text->Name = "text/plain";
  text->Extensions = ".text;.txt;.vtt;.srt";
  text->MacType = "TEXT";
  text->MacCreator = "????";
  text->MimeType = "";
  text->Imported = true;
  text->ConformsTo = "";
  text->UTI = "public.text";
  allFileTypes.push_back(text.get());
  static_cast<void>(static_cast<std::string>(*Text()));  // registers it with the platform
}

}  // namespace FileTypes1
