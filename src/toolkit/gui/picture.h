#pragma once
// Pictures, loaded by name from the program's resources folder.

#include <memory>
#include <string>

class QImage;

class Picture {
 public:
  explicit Picture(const QImage& image);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int Width() const;
  int Height() const;
  const QImage& image() const { return *image_; }

  // The picture in that file; nullptr when the file is missing or is no readable picture.
  static std::shared_ptr<const Picture> FromFile(const std::string& path);

 private:
  std::unique_ptr<QImage> image_;
};

// The picture of that name in the resources folder: beside the executable in the build tree, else
// the installed data folder. nullptr when missing or unreadable.
std::shared_ptr<const Picture> LoadPicture(const std::string& name);

// Test seam: the folder LoadPicture reads from; "" restores the resources folder.
void SetPictureFolderForTesting(const std::string& folder);
