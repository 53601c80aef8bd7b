#include "Platform/Image/IO/ColorManagement.h"

#include <array>
#include <cstdint>
#include <cmath>
#include <memory>
#include <mutex>
#include <optional>

#include <lcms2.h>

#include "Platform/Image/IO/SRGBTransfer.h"
#include "Platform/Image/ParallelTiles.h"

namespace tw {

namespace {

constexpr cmsCIExyY kD65 {0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kSRGBPrimaries {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
constexpr cmsCIExyYTRIPLE kP3Primaries {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
constexpr cmsCIExyYTRIPLE kBT2020Primaries {{0.708, 0.292, 1.0}, {0.170, 0.797, 1.0}, {0.131, 0.046, 1.0}};

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
struct TransformDeleter {
    void operator()(void* t) const { cmsDeleteTransform(t); }
};
struct CurveDeleter {
    void operator()(cmsToneCurve* c) const { cmsFreeToneCurve(c); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;
using Transform = std::unique_ptr<void, TransformDeleter>;
using Curve = std::unique_ptr<cmsToneCurve, CurveDeleter>;

void silenceLittleCMS()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

Curve srgbCurve()
{
    const double params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, params));
}

Curve bt709Curve()
{
    const double params[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, params));
}

Curve linearCurve() { return Curve(cmsBuildGamma(nullptr, 1.0)); }

Profile makeRGBProfile(const cmsCIExyYTRIPLE& primaries, const Curve& curve)
{
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    return Profile(cmsCreateRGBProfile(&kD65, &primaries, curves));
}

// Gamma 1.0 keeps negative and over-range values linear, which is what makes the
// transform into this profile unbounded.
Profile linearSRGBProfile() { return makeRGBProfile(kSRGBPrimaries, linearCurve()); }

// Exact decode tables for the untagged (and effectively sRGB) path.
const std::vector<float>& srgbDecodeTable(int bitDepth)
{
    static const std::vector<float> table8 = [] {
        std::vector<float> t(256);
        for (int i = 0; i < 256; ++i)
            t[static_cast<std::size_t>(i)] = srgbToLinear(static_cast<float>(i) / 255.0f);
        return t;
    }();
    static const std::vector<float> table16 = [] {
        std::vector<float> t(65536);
        for (int i = 0; i < 65536; ++i)
            t[static_cast<std::size_t>(i)] = srgbToLinear(static_cast<float>(i) / 65535.0f);
        return t;
    }();
    return bitDepth == 16 ? table16 : table8;
}

PixelBuffer decodeSRGB(const RawImage& raw)
{
    // Every sample is written, in bands of rows on every core: a 24 MP photo is
    // 384 MB of floats, which one thread took most of a second to fill.
    PixelBuffer out = PixelBuffer::unfilled(raw.width, raw.height);
    const auto& table = srgbDecodeTable(raw.bitDepth);
    const float alphaScale = 1.0f / static_cast<float>(raw.maxValue());
    const std::size_t rowSamples = static_cast<std::size_t>(raw.width) * 4;
    if (raw.samples.size() != rowSamples * static_cast<std::size_t>(raw.height)) return PixelBuffer(raw.width, raw.height);
    forEachBand({raw.width, raw.height}, 0, [&](int first, int end) {
        const std::size_t stop = rowSamples * static_cast<std::size_t>(end);
        for (std::size_t i = rowSamples * static_cast<std::size_t>(first); i < stop; i += 4) {
            out.rgba[i] = table[raw.samples[i]];
            out.rgba[i + 1] = table[raw.samples[i + 1]];
            out.rgba[i + 2] = table[raw.samples[i + 2]];
            out.rgba[i + 3] = static_cast<float>(raw.samples[i + 3]) * alphaScale;
        }
    });
    return out;
}

bool sameXYZ(const cmsCIEXYZ* a, const cmsCIEXYZ* b)
{
    constexpr double tolerance = 2e-3;
    return a && b && std::fabs(a->X - b->X) < tolerance && std::fabs(a->Y - b->Y) < tolerance && std::fabs(a->Z - b->Z) < tolerance;
}

bool isSRGBCurve(const cmsToneCurve* curve)
{
    if (!curve)
        return false;
    for (int i = 0; i <= 64; ++i) {
        const float v = static_cast<float>(i) / 64.0f;
        if (std::fabs(cmsEvalToneCurveFloat(curve, v) - srgbToLinear(v)) > 1e-3f)
            return false;
    }
    return true;
}

// The data colour space of a profile as its header stores it (bytes 16 to 19,
// big-endian). Little CMS hands it over as an enum, and a damaged header may
// carry any 32 bits, most of which that enum cannot hold; as a plain integer
// every value compares safely.
std::uint32_t dataColorSpace(const std::vector<std::uint8_t>& icc)
{
    if (icc.size() < 20)
        return 0;
    return std::uint32_t {icc[16]} << 24 | std::uint32_t {icc[17]} << 16 | std::uint32_t {icc[18]} << 8 | icc[19];
}

constexpr std::uint32_t kRGBSpace = cmsSigRgbData;
constexpr std::uint32_t kGraySpace = cmsSigGrayData;

// Most tagged photos carry one of the many sRGB profiles; recognising them keeps
// the common case exact and fast instead of going through a sampled transform.
bool isEffectivelySRGB(cmsHPROFILE profile, std::uint32_t space)
{
    if (space != kRGBSpace || !cmsIsMatrixShaper(profile))
        return false;
    static const Profile reference(cmsCreate_sRGBProfile());
    constexpr std::array colorants {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    constexpr std::array curves {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!sameXYZ(static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[i])),
                     static_cast<const cmsCIEXYZ*>(cmsReadTag(reference.get(), colorants[i]))))
            return false;
        if (!isSRGBCurve(static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[i]))))
            return false;
    }
    return true;
}

std::string profileDescription(cmsHPROFILE profile)
{
    std::array<char, 256> text {};
    const cmsUInt32Number n = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text.data(), text.size());
    std::string name = n > 0 ? std::string(text.data()) : std::string();
    return name.empty() ? std::string("Embedded ICC profile") : name;
}

// Unbounded float transform, row by row; grey profiles take one channel in.
std::optional<PixelBuffer> transformWithProfile(const RawImage& raw, cmsHPROFILE source, std::uint32_t space)
{
    if (space != kRGBSpace && space != kGraySpace)
        return std::nullopt;
    const bool grey = space == kGraySpace;
    const Profile target = linearSRGBProfile();
    const Transform transform(cmsCreateTransform(source, grey ? TYPE_GRAY_FLT : TYPE_RGB_FLT, target.get(), TYPE_RGB_FLT,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
    if (!transform)
        return std::nullopt;
    const int channelsIn = grey ? 1 : 3;
    const float scale = 1.0f / static_cast<float>(raw.maxValue());
    const auto width = static_cast<std::size_t>(raw.width);
    std::vector<float> in(width * static_cast<std::size_t>(channelsIn));
    std::vector<float> out(width * 3);
    PixelBuffer result(raw.width, raw.height);
    for (int y = 0; y < raw.height; ++y) {
        const std::uint16_t* src = raw.row(y);
        for (std::size_t x = 0; x < width; ++x)
            for (int c = 0; c < channelsIn; ++c)
                in[x * static_cast<std::size_t>(channelsIn) + static_cast<std::size_t>(c)] = static_cast<float>(src[x * 4 + static_cast<std::size_t>(c)]) * scale;
        cmsDoTransform(transform.get(), in.data(), out.data(), static_cast<cmsUInt32Number>(width));
        float* dst = result.pixel(0, y);
        for (std::size_t x = 0; x < width; ++x) {
            dst[x * 4] = out[x * 3];
            dst[x * 4 + 1] = out[x * 3 + 1];
            dst[x * 4 + 2] = out[x * 3 + 2];
            dst[x * 4 + 3] = static_cast<float>(src[x * 4 + 3]) * scale;
        }
    }
    return result;
}

LinearImage convertWithICC(const RawImage& raw, const std::vector<std::uint8_t>& icc)
{
    const Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
    if (!profile)
        return {decodeSRGB(raw), "sRGB (embedded profile unreadable)"};
    const std::uint32_t space = dataColorSpace(icc);
    if (isEffectivelySRGB(profile.get(), space))
        return {decodeSRGB(raw), profileDescription(profile.get())};
    if (auto pixels = transformWithProfile(raw, profile.get(), space))
        return {std::move(*pixels), profileDescription(profile.get())};
    return {decodeSRGB(raw), "sRGB (embedded profile not applicable)"};
}

struct CicpSpace {
    const cmsCIExyYTRIPLE* primaries;
    const char* primariesName;
};

CicpSpace cicpPrimaries(int code)
{
    switch (code) {
    case 9: return {&kBT2020Primaries, "Rec. 2020"};
    case 12: return {&kP3Primaries, "Display P3"};
    default: return {&kSRGBPrimaries, "sRGB"}; // 1 (BT.709) and unspecified
    }
}

enum class CicpTransfer { srgb, bt709, linear };

CicpTransfer cicpTransfer(int code)
{
    switch (code) {
    case 1: case 6: case 14: case 15: return CicpTransfer::bt709;
    case 8: return CicpTransfer::linear;
    default: return CicpTransfer::srgb; // 13 and unspecified; HDR curves are not handled
    }
}

LinearImage convertWithCicp(const RawImage& raw, const CicpColor& cicp)
{
    const CicpSpace space = cicpPrimaries(cicp.primaries);
    const CicpTransfer transfer = cicpTransfer(cicp.transferCharacteristics);
    std::string name = space.primariesName;
    if (transfer == CicpTransfer::bt709)
        name += space.primaries == &kSRGBPrimaries ? " primaries, Rec. 709 transfer" : ", Rec. 709 transfer";
    else if (transfer == CicpTransfer::linear)
        name += " (linear)";
    if (space.primaries == &kSRGBPrimaries && transfer == CicpTransfer::srgb)
        return {decodeSRGB(raw), name};
    const Curve curve = transfer == CicpTransfer::bt709 ? bt709Curve() : transfer == CicpTransfer::linear ? linearCurve() : srgbCurve();
    const Profile profile = makeRGBProfile(*space.primaries, curve);
    if (auto pixels = profile ? transformWithProfile(raw, profile.get(), kRGBSpace) : std::nullopt)
        return {std::move(*pixels), name};
    return {decodeSRGB(raw), "sRGB"};
}

} // namespace

LinearImage convertToLinearSRGB(const RawImage& raw)
{
    silenceLittleCMS();
    if (raw.iccProfile && !raw.iccProfile->empty())
        return convertWithICC(raw, *raw.iccProfile);
    if (raw.cicp)
        return convertWithCicp(raw, *raw.cicp);
    return {decodeSRGB(raw), "sRGB"};
}

const std::vector<std::uint8_t>& srgbICCProfile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        silenceLittleCMS();
        const Profile profile(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        std::vector<std::uint8_t> data;
        if (profile && cmsSaveProfileToMem(profile.get(), nullptr, &size) && size > 0) {
            data.resize(size);
            if (!cmsSaveProfileToMem(profile.get(), data.data(), &size))
                data.clear();
        }
        return data;
    }();
    return bytes;
}

} // namespace tw
