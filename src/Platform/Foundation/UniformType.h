#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tw {

// A type identifier in the reverse-DNS style the stored records use
// ("public.jpeg", "com.apple.quicktime-movie"), with its conformance and file
// extensions from a built-in table. An extension the table does not know gets
// a dynamic type "dyn.<extension>" that conforms only to public.data (the
// look files' "cube" is one).
class UniformType {
public:
    static UniformType item();
    static UniformType data();
    static UniformType image();
    static UniformType movie();
    static UniformType jpeg();
    static UniformType png();
    static UniformType heic();
    static UniformType heif();
    static UniformType tiff();
    static UniformType quickTimeMovie();
    static UniformType mpeg4Movie();

    // The type of a file-name extension (any letter case, without the dot).
    // No value for an empty extension or one with characters a file
    // extension does not have.
    static std::optional<UniformType> fromFilenameExtension(std::string_view extension);
    // A type of the table, or a dynamic one, by identifier.
    static std::optional<UniformType> fromIdentifier(std::string_view identifier);

    const std::string& identifier() const { return identifier_; }
    bool isDynamic() const;
    // True for the type itself and for every type it conforms to, transitively.
    bool conforms(const UniformType& other) const;
    bool conformsToImage() const { return conforms(image()); }
    bool conformsToMovie() const { return conforms(movie()); }
    // Lower-case, without the dot; none for abstract types such as public.image.
    std::optional<std::string> preferredFilenameExtension() const;

    friend bool operator==(const UniformType&, const UniformType&) = default;

private:
    explicit UniformType(std::string identifier) : identifier_(std::move(identifier)) {}
    std::string identifier_;
};

} // namespace tw
