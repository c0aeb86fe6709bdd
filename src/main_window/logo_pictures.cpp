#include "main_window/logo_pictures.h"

namespace {

// A failed load leaves the cache empty, so the next call tries again.
std::shared_ptr<const Picture> CachedPicture(std::shared_ptr<const Picture>& cache, const char* fileName) {
  if (!cache) cache = LoadPicture(fileName);
  return cache;
}

}  // namespace

std::shared_ptr<const Picture> Quorvex100() {
  static std::shared_ptr<const Picture> cache;
  return CachedPicture(cache, "Quorvex1001.png");
}

std::shared_ptr<const Picture> Quorvex250() {
  static std::shared_ptr<const Picture> cache;
  return CachedPicture(cache, "Quorvex250.png");
}
