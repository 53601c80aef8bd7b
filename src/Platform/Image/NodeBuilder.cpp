#include "Platform/Image/NodeBuilder.h"

#include "Platform/Image/ImageChecks.h"

#include <algorithm>

namespace tw {

Image makeImage(NodeSpec spec) {
    auto node = std::make_shared<ImageNode>();
    node->kind = spec.kind;
    node->size = checkedSize(spec.size, spec.name);
    node->name = std::move(spec.name);
    node->params = std::move(spec.params);
    node->inputs = std::move(spec.inputs);
    node->format = spec.format;
    node->payload = std::move(spec.payload);
    node->colorSpace = spec.colorSpace;
    node->alphaType = spec.alphaType;
    return Image(std::move(node));
}

bool anyNull(const std::vector<Image>& inputs) {
    return std::any_of(inputs.begin(), inputs.end(), [](const Image& image) { return image.isNull(); });
}

} // namespace tw
