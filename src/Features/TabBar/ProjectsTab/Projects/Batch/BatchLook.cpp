#include "Features/TabBar/ProjectsTab/Projects/Batch/BatchLook.h"

#include "Rendering/Crop/CropGeometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tw {

namespace {

constexpr double kNeutralTolerance = 1e-9;
constexpr double kCropTolerance = 1e-4;
constexpr double kSameRatioTolerance = 0.005;
constexpr int kCentreBisections = 24;

bool isPerClip(EditOption option) { return BatchLook::perClipOptions().contains(option); }

double neutralSliderValue(EditOption option) { return displayValue(option, defaultValue(option)); }

bool isPanelOption(EditOption option) {
    const auto options = allEditOptions();
    return std::ranges::find(options, option) != options.end();
}

// Sorted by the tools' fixed names so that the order of a list never matters.
std::vector<EditCollection> sortedByName(std::vector<EditCollection> entries) {
    std::ranges::stable_sort(entries, [](const EditCollection& a, const EditCollection& b) {
        return name(a.option) < name(b.option);
    });
    return entries;
}

std::vector<EditCollection> sharedEntries(const std::vector<EditCollection>& edits) {
    std::vector<EditCollection> shared;
    for (const EditCollection& entry : edits)
        if (!isPerClip(entry.option) &&
            std::abs(entry.intensity - neutralSliderValue(entry.option)) > kNeutralTolerance)
            shared.push_back(entry);
    return sortedByName(std::move(shared));
}

std::vector<EditCollection> perClipEntries(const std::vector<EditCollection>& edits) {
    std::vector<EditCollection> own;
    for (const EditCollection& entry : edits)
        if (isPerClip(entry.option)) own.push_back(entry);
    return sortedByName(std::move(own));
}

bool near(double a, double b) { return std::abs(a - b) < kCropTolerance; }

Rect2D centredRect(Point2D centre, Size2D size) { return Rect2D::centred(centre, size.width, size.height); }

// Moves the rectangle from the crop's centre toward the frame's centre until
// the target geometry accepts it.
Rect2D fittedTowardCentre(const CropGeometry& geometry, Point2D centre, Size2D size) {
    const auto at = [&](double s) { return Point2D{0.5 + s * (centre.x - 0.5), 0.5 + s * (centre.y - 0.5)}; };
    double lo = 0, hi = 1;
    for (int step = 0; step < kCentreBisections; ++step) {
        const double s = (lo + hi) / 2;
        if (geometry.accepts(centredRect(at(s), size))) lo = s;
        else hi = s;
    }
    return centredRect(at(lo), size);
}

} // namespace

const std::set<EditOption>& BatchLook::perClipOptions() {
    static const std::set<EditOption> options{EditOption::source};
    return options;
}

bool BatchLook::sameSharedLook(const ProjectData& a, const ProjectData& b) {
    return a.filterDataName == b.filterDataName && a.filterIntensity == b.filterIntensity &&
           a.appliedPresetId == b.appliedPresetId && curvePointsByChannelEqual(a.curves, b.curves) &&
           a.hslAdjustments == b.hslAdjustments && a.colorWheels == b.colorWheels &&
           sharedEntries(a.editCollection) == sharedEntries(b.editCollection);
}

bool BatchLook::sameGrade(const ProjectData& a, const ProjectData& b) {
    return sameSharedLook(a, b) && perClipEntries(a.editCollection) == perClipEntries(b.editCollection) &&
           a.baseLog == b.baseLog && a.crop == b.crop && a.trim == b.trim && a.masks == b.masks;
}

bool BatchLook::cropsMatch(const CropState& a, const CropState& b) {
    // C++'s remainder keeps the dividend's sign, so -1 and 3 stay apart.
    return a.quarterTurns % 4 == b.quarterTurns % 4 && a.flipH == b.flipH && a.flipV == b.flipV &&
           std::abs(a.tilt - b.tilt) < static_cast<float>(kCropTolerance) && a.aspect == b.aspect &&
           a.isAspectSwapped == b.isAspectSwapped && a.showsGuides == b.showsGuides &&
           near(a.rect.minX(), b.rect.minX()) && near(a.rect.minY(), b.rect.minY()) &&
           near(a.rect.absWidth(), b.rect.absWidth()) && near(a.rect.absHeight(), b.rect.absHeight());
}

void BatchLook::apply(const ProjectData& source, ProjectData& target) {
    target.filterDataName = source.filterDataName;
    target.filterIntensity = source.filterIntensity;
    target.appliedPresetId = source.appliedPresetId;
    target.curves = source.curves;
    target.hslAdjustments = source.hslAdjustments;
    target.colorWheels = source.colorWheels;

    std::set<EditOption> inSource;
    for (const EditCollection& entry : source.editCollection) inSource.insert(entry.option);
    for (EditCollection& entry : target.editCollection)
        if (!isPerClip(entry.option) && !inSource.contains(entry.option))
            entry.intensity = neutralSliderValue(entry.option);

    for (const EditCollection& entry : source.editCollection) {
        if (isPerClip(entry.option)) continue;
        auto found = std::ranges::find(target.editCollection, entry.option, &EditCollection::option);
        if (found != target.editCollection.end()) *found = entry;
        else if (isPanelOption(entry.option)) target.editCollection.push_back(entry);
    }
}

CropState BatchLook::transferCrop(const CropState& crop, Size2D source, Size2D target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return crop;
    const double sourceRatio = source.width / source.height;
    const double targetRatio = target.width / target.height;
    if (std::abs(sourceRatio / targetRatio - 1) <= kSameRatioTolerance) return crop;

    CropState result = crop;
    const CropGeometry into(crop, target);
    const auto rt = into.targetAspectRatio();
    if (!rt) {
        result.rect = into.clampedRect(crop.rect);
        return result;
    }
    const CropGeometry from(crop, source);
    const double rs = from.targetAspectRatio().value_or(*rt);
    const Point2D middle{0.5, 0.5};

    const Rect2D largestInSource = from.largestRect(rs, middle);
    const double zoom = largestInSource.absHeight() > 0
                            ? std::min(crop.rect.absHeight() / largestInSource.absHeight(), 1.0)
                            : 1.0;
    const Rect2D largestInTarget = into.largestRect(*rt, middle);
    const Size2D size{zoom * largestInTarget.absWidth(), zoom * largestInTarget.absHeight()};
    const Point2D centre = crop.rect.centre();

    const Rect2D proposed = centredRect(centre, size);
    result.rect = into.accepts(proposed) ? proposed : fittedTowardCentre(into, centre, size);
    return result;
}

} // namespace tw
