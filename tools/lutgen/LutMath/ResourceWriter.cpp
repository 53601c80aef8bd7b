/*
 * Renders each camera conversion, then each look, to cube text and writes it to its own file. Both
 * loops go through one local writer, which collects the paths to return, and the first failure
 * ends the run.
 */
#include "lutgen/LutMath/ResourceWriter.h"

#include <string>

#include "lutgen/LutMath/CameraConversion.h"
#include "lutgen/LutMath/Look.h"

namespace tw::lutgen {

namespace {

std::filesystem::path cubePath(const std::filesystem::path& folder, std::string_view name) {
  // The suffix is appended, not set with replace_extension, which would cut a name at its last
  // dot.
  return folder / (std::string(name) + ".cube");
}

}  // namespace

std::expected<std::vector<std::filesystem::path>, ResourceWriteFailure> writeLutResources(
    const std::filesystem::path& resourceRoot) {
  std::vector<std::filesystem::path> written;
  auto write = [&](const std::filesystem::path& path,
                   const CubeContent& content) -> std::expected<void, ResourceWriteFailure> {
    auto result = writeFileAtomically(path, cubeText(content));
    // Recorded only after the write succeeded, so the returned list names no failed file.
    if (result) written.push_back(path);
    return result;
  };
  for (const CameraConversion& conversion : cameraConversions()) {
    // The sampling lambda holds a reference to the loop's conversion, so it must be used within
    // this iteration.
    auto ok = write(cubePath(resourceRoot, conversion.resourceName),
                    {conversion.resourceName, conversion.source, kConversionCubeSize,
                     [&](const Vec3& v) { return conversion.toDisplay(v); }});
    if (!ok) return std::unexpected(ok.error());
  }
  for (const LookFolder& folder : lookFolders()) {
    for (const Look& look : folder.looks) {
      auto ok = write(cubePath(resourceRoot / folder.name, look.name),
                      {look.name, look.description, kLookCubeSize,
                       [&](const Vec3& v) { return look.apply(v); }});
      if (!ok) return std::unexpected(ok.error());
    }
  }
  return written;
}

}  // namespace tw::lutgen
