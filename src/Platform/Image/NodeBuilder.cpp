/*
 * Turns a by-value recipe into a heap-held graph node that images can share, and offers a test for
 * null inputs.
 */
#include "Platform/Image/NodeBuilder.h"

#include "Platform/Image/ImageChecks.h"

#include <algorithm>

namespace tw {

Image makeImage(NodeSpec recipe) {
    auto node = std::make_shared<ImageNode>();
    node->kind = recipe.kind;
    // The size check reads the name, so it must run before the next line moves that string out.
    node->size = checkedSize(recipe.size, recipe.name);
    node->name = std::move(recipe.name);
    node->params = std::move(recipe.params);
    node->inputs = std::move(recipe.inputs);
    node->format = recipe.format;
    node->payload = std::move(recipe.payload);
    node->colorSpace = recipe.colorSpace;
    node->alphaType = recipe.alphaType;
    return Image(std::move(node));
}

bool anyNull(const std::vector<Image>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const Image& image) { return image.isNull(); });
}

} // namespace tw
