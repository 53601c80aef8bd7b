#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "Platform/Foundation/UniformType.h"

namespace tw {

enum class ImageFileType { unknown, jpeg, png, tiff, heic };

// public.jpeg, public.png, public.tiff, public.heic; public.data when unknown.
UniformType uniformType(ImageFileType type);

// Recognises a file by its first bytes (12 are enough for every type here).
ImageFileType sniffImageFileType(std::span<const std::uint8_t> head);

// Case-insensitive extension lookup; used when the content says nothing.
ImageFileType imageFileTypeForExtension(const std::filesystem::path& path);

// Content first, extension as fallback.
ImageFileType imageFileType(std::span<const std::uint8_t> head, const std::filesystem::path& path);

} // namespace tw
