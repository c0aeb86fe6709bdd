/*
 * Wraps loaded images in Picture objects handed out as shared pointers, and resolves picture names
 * against the resources folder or a folder set by tests.
 */
#include "toolkit/gui/picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>

Picture::Picture(const QImage& image) : image_(std::make_unique<QImage>(image)) {}
Picture::~Picture() = default;

int Picture::Width() const { return image_->width(); }
int Picture::Height() const { return image_->height(); }

std::shared_ptr<const Picture> Picture::FromFile(const std::string& path) {
  QImage image;
  // A missing file or one that is no readable image yields nullptr rather than an empty picture.
  if (!image.load(QString::fromStdString(path))) return nullptr;
  return std::make_shared<const Picture>(image);
}

namespace {

std::string& PictureFolderForTesting() {
  static std::string folder;
  return folder;
}

// Beside the executable in the build tree, else the data folder of the installed program.
QString ResourcesFolder() {
  const QDir programFolder(QCoreApplication::applicationDirPath());
  // A resources subfolder beside the executable wins; otherwise the path built from the program
  // folder is normalised.
  if (programFolder.exists(QStringLiteral("resources"))) return programFolder.filePath(QStringLiteral("resources"));
  return QDir::cleanPath(programFolder.filePath(QStringLiteral(QUORVEX_DATA_FROM_PROGRAM)));
}

}  // namespace

void SetPictureFolderForTesting(const std::string& folder) { PictureFolderForTesting() = folder; }

std::shared_ptr<const Picture> LoadPicture(const std::string& name) {
  // A non-empty test folder takes precedence over the resources folder.
  const QString folder =
      !PictureFolderForTesting().empty() ? QString::fromStdString(PictureFolderForTesting()) : ResourcesFolder();
  return Picture::FromFile(QDir(folder).filePath(QString::fromStdString(name)).toStdString());
}
