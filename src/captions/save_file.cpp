/*
 * Creates the chosen file, writes the bytes and closes it; a failure at either step is reported
 * with SaveFailedMessage and the file is not launched.
 */
#include "captions/save_file.h"

#include <memory>
#include <system_error>

#include "captions/file_messages.h"
#include "toolkit/busy.h"
#include "toolkit/desktop_services.h"
#include "toolkit/folder_item.h"

namespace captions {

void SaveFile(const FolderItem& file, const std::string& bytes, bool openAfterwards) {
  BusyScope busy;
  std::error_code error;
  std::unique_ptr<TextOutputStream> stream = file.CreateTextFile(error);
  if (!stream) {
    MsgBox(SaveFailedMessage(file.NativePath(), error));
    return;
  }
  stream->Write(bytes);
  // Close can still fail after the write, so the launch waits on its result.
  if (!stream->Close()) {
    MsgBox(SaveFailedMessage(file.NativePath(), stream->Error()));
    return;
  }
  if (openAfterwards) file.Launch(true);
}

}  // namespace captions
