/*
 * Turns integer RGBA samples into linear sRGB floats. The LinearSRGBRows constructor picks the
 * route once, from the ICC profile, the cicp codes or the sRGB default, and leaves behind either a
 * Little CMS transform or none. convertRow only reads that choice: with a transform it packs the
 * row's colours and runs them through Little CMS, without one it looks them up in a decode table.
 * whole spreads convertRow over bands of rows, and convertToLinearSRGB wraps both steps for
 * callers that want the full picture. The sRGB profile's bytes are built separately, on first
 * request.
 */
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

// White and primaries are xy chromaticities with Y = 1. Little CMS adapts them from this white to
// its D50 connection space when it builds a profile.
constexpr cmsCIExyY kD65 {0.3127, 0.3290, 1.0};
constexpr cmsCIExyYTRIPLE kSRGBPrimaries {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
constexpr cmsCIExyYTRIPLE kP3Primaries {{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
constexpr cmsCIExyYTRIPLE kBT2020Primaries {{0.708, 0.292, 1.0}, {0.170, 0.797, 1.0}, {0.131, 0.046, 1.0}};

// unique_ptr calls its deleter only for a non-null handle, so the result of a failed Little CMS
// call can be wrapped without a test.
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

// The handler belongs to Little CMS's global context, so one installation serves the whole
// process, even when several threads get here together. Failures are then seen through the null or
// zero results of the calls.
void silenceLittleCMS()
{
    static std::once_flag once;
    std::call_once(once, [] { cmsSetLogErrorHandler([](cmsContext, cmsUInt32Number, const char*) {}); });
}

Curve srgbCurve()
{
    // Type 4 takes g, a, b, c, d and gives (a * X + b)^g from d upward and c * X below it. X = 0.5
    // gives ((0.5 + 0.055) / 1.055)^2.4, about 0.214.
    const double params[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, params));
}

Curve bt709Curve()
{
    // Same form as srgbCurve, with the Rec. 709 camera curve inverted: below 0.081 the signal is
    // divided by 4.5, so 0.045 gives 0.01, and 0.5 gives about 0.26.
    const double params[5] = {1.0 / 0.45, 1.0 / 1.099, 0.099 / 1.099, 1.0 / 4.5, 0.081};
    return Curve(cmsBuildParametricToneCurve(nullptr, 4, params));
}

Curve linearCurve() { return Curve(cmsBuildGamma(nullptr, 1.0)); }

Profile makeRGBProfile(const cmsCIExyYTRIPLE& primaries, const Curve& curve)
{
    // One curve serves all three channels. The profile keeps its own copy, so the caller's curve
    // may be freed afterwards, as the temporary in linearSRGBProfile is.
    cmsToneCurve* curves[3] = {curve.get(), curve.get(), curve.get()};
    return Profile(cmsCreateRGBProfile(&kD65, &primaries, curves));
}

// Gamma 1.0 keeps negative and over-range values linear, which is what makes the
// transform into this profile unbounded.
Profile linearSRGBProfile() { return makeRGBProfile(kSRGBPrimaries, linearCurve()); }

// Exact decode tables for the untagged (and effectively sRGB) path.
const std::vector<float>& srgbDecodeTable(int bitDepth)
{
    // Static initialisation runs once even when several bands arrive together. The first call
    // builds both tables, whichever depth it asks for.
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
    // The sample itself is the index, so at any depth other than 16 it must lie within 0 to 255.
    return bitDepth == 16 ? table16 : table8;
}

bool sameXYZ(const cmsCIEXYZ* a, const cmsCIEXYZ* b)
{
    // Colorants are stored in fixed point and adapted slightly differently from profile to
    // profile, so equality is too strict: 0.4361 and 0.4375 match, 0.4361 and 0.4385 do not. A
    // missing tag arrives as null and never matches.
    constexpr double tolerance = 2e-3;
    return a && b && std::fabs(a->X - b->X) < tolerance && std::fabs(a->Y - b->Y) < tolerance && std::fabs(a->Z - b->Z) < tolerance;
}

bool isSRGBCurve(const cmsToneCurve* curve)
{
    if (!curve)
        return false;
    // Samples 65 points, both ends included. A plain 2.2 gamma gives 0.2176 at v = 0.5 where sRGB
    // gives 0.2140, so it fails the 0.001 limit and goes through a real transform.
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
    // The bytes 52 47 42 20 (hex) become 0x52474220, the RGB signature. The 0 returned for a short
    // header equals neither supported space.
    return std::uint32_t {icc[16]} << 24 | std::uint32_t {icc[17]} << 16 | std::uint32_t {icc[18]} << 8 | icc[19];
}

constexpr std::uint32_t kRGBSpace = cmsSigRgbData;
constexpr std::uint32_t kGraySpace = cmsSigGrayData;

// Most tagged photos carry one of the many sRGB profiles; recognising them keeps
// the common case exact and fast instead of going through a sampled transform.
bool isEffectivelySRGB(cmsHPROFILE profile, std::uint32_t space)
{
    // A grey profile can be a matrix-shaper too, so the space is tested as well; the colorants
    // compared below exist for RGB.
    if (space != kRGBSpace || !cmsIsMatrixShaper(profile))
        return false;
    static const Profile reference(cmsCreate_sRGBProfile());
    constexpr std::array colorants {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag};
    constexpr std::array curves {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (std::size_t i = 0; i < 3; ++i) {
        // cmsReadTag returns pointers that stay owned by their profile, so nothing is freed here.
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
    // A longer description is cut to 255 characters and a terminator. An empty one gets a fixed
    // text, so that a tagged picture always has a name to show.
    std::array<char, 256> text {};
    const cmsUInt32Number n = cmsGetProfileInfoASCII(profile, cmsInfoDescription, "en", "US", text.data(), text.size());
    std::string name = n > 0 ? std::string(text.data()) : std::string();
    return name.empty() ? std::string("Embedded ICC profile") : name;
}

// An unbounded float transform into linear sRGB; grey profiles take one channel
// in. None when the profile's space is neither, or Little CMS refuses it.
// Without its one-pixel cache the transform may run on several threads at once.
Transform transformFrom(cmsHPROFILE source, std::uint32_t space)
{
    if (space != kRGBSpace && space != kGraySpace)
        return nullptr;
    const bool grey = space == kGraySpace;
    const Profile target = linearSRGBProfile();
    // A transform no longer needs its profiles once it is created, so both the target here and the
    // caller's source may be closed while it lives on.
    return Transform(cmsCreateTransform(source, grey ? TYPE_GRAY_FLT : TYPE_RGB_FLT, target.get(), TYPE_RGB_FLT,
                                        INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
}

enum class CicpTransfer { srgb, bt709, linear };

struct CicpSpace {
    const cmsCIExyYTRIPLE* primaries;
    const char* primariesName;
};

// The constructor compares the returned address with &kSRGBPrimaries, so each case must point at a
// shared constant and not at a copy of its values.
CicpSpace cicpPrimaries(int code)
{
    switch (code) {
    case 9: return {&kBT2020Primaries, "Rec. 2020"};
    case 12: return {&kP3Primaries, "Display P3"};
    default: return {&kSRGBPrimaries, "sRGB"}; // 1 (BT.709) and unspecified
    }
}

CicpTransfer cicpTransfer(int code)
{
    switch (code) {
    case 1: case 6: case 14: case 15: return CicpTransfer::bt709;
    case 8: return CicpTransfer::linear;
    default: return CicpTransfer::srgb; // 13 and unspecified; HDR curves are not handled
    }
}

} // namespace

// Owns the transform as a bare handle; copying is deleted because two owners would delete it
// twice.
struct LinearSRGBRows::Conversion {
    const RawImage* raw = nullptr;
    std::string name;
    cmsHTRANSFORM transform = nullptr; // none: the exact sRGB decode
    bool grey = false;

    Conversion() = default;
    Conversion(const Conversion&) = delete;
    Conversion& operator=(const Conversion&) = delete;
    ~Conversion() {
        if (transform) cmsDeleteTransform(transform);
    }
};

// Every exit sets the name, and an exit that leaves the transform null sends the rows to the table
// decode.
LinearSRGBRows::LinearSRGBRows(const RawImage& raw) : conversion_(std::make_unique<Conversion>())
{
    silenceLittleCMS();
    Conversion& c = *conversion_;
    c.raw = &raw;
    // release hands the handle over to Conversion. The grey flag is set beside it because it
    // decides how many floats a pixel convertRow packs, which must match the transform's input
    // format.
    const auto transformed = [&c](cmsHPROFILE profile, std::uint32_t space) {
        c.transform = transformFrom(profile, space).release();
        c.grey = space == kGraySpace;
        return c.transform != nullptr;
    };
    if (raw.iccProfile && !raw.iccProfile->empty()) {
        const std::vector<std::uint8_t>& icc = *raw.iccProfile;
        const Profile profile(cmsOpenProfileFromMem(icc.data(), static_cast<cmsUInt32Number>(icc.size())));
        if (!profile) {
            c.name = "sRGB (embedded profile unreadable)";
            return;
        }
        const std::uint32_t space = dataColorSpace(icc);
        // The sRGB test runs first: when it holds, no transform is made and the table decode
        // applies, yet the picture still carries its own profile's description.
        if (isEffectivelySRGB(profile.get(), space) || transformed(profile.get(), space))
            c.name = profileDescription(profile.get());
        else
            c.name = "sRGB (embedded profile not applicable)";
        return;
    }
    if (raw.cicp) {
        const CicpSpace space = cicpPrimaries(raw.cicp->primaries);
        const CicpTransfer transfer = cicpTransfer(raw.cicp->transferCharacteristics);
        c.name = space.primariesName;
        // Primaries 9 with transfer 1 read "Rec. 2020, Rec. 709 transfer"; primaries 1 with
        // transfer 1 read "sRGB primaries, Rec. 709 transfer".
        if (transfer == CicpTransfer::bt709)
            c.name += space.primaries == &kSRGBPrimaries ? " primaries, Rec. 709 transfer" : ", Rec. 709 transfer";
        else if (transfer == CicpTransfer::linear)
            c.name += " (linear)";
        if (space.primaries == &kSRGBPrimaries && transfer == CicpTransfer::srgb)
            return;
        const Curve curve = transfer == CicpTransfer::bt709 ? bt709Curve()
                            : transfer == CicpTransfer::linear ? linearCurve()
                                                               : srgbCurve();
        const Profile profile = makeRGBProfile(*space.primaries, curve);
        // Without a transform the rows will be decoded as sRGB, so the name built above is
        // replaced to say so.
        if (!profile || !transformed(profile.get(), kRGBSpace))
            c.name = "sRGB";
        return;
    }
    c.name = "sRGB";
}

LinearSRGBRows::~LinearSRGBRows() = default;

const std::string& LinearSRGBRows::sourceColorSpaceName() const { return conversion_->name; }

void LinearSRGBRows::convertRow(int y, float* out) const
{
    const RawImage& raw = *conversion_->raw;
    const auto width = static_cast<std::size_t>(raw.width);
    const float scale = 1.0f / static_cast<float>(raw.maxValue());
    // A codec that gave fewer samples than its size gives a black picture, never a read past them.
    if (raw.samples.size() != width * 4 * static_cast<std::size_t>(raw.height)) {
        std::fill_n(out, width * 4, 0.0f);
        return;
    }
    const std::uint16_t* src = raw.row(y);
    if (!conversion_->transform) {
        const auto& table = srgbDecodeTable(raw.bitDepth);
        for (std::size_t i = 0; i < width * 4; i += 4) {
            out[i] = table[src[i]];
            out[i + 1] = table[src[i + 1]];
            out[i + 2] = table[src[i + 2]];
            // Alpha is coverage, not light, so it is scaled to 0...1 without the curve: 128 of 255
            // gives about 0.502.
            out[i + 3] = static_cast<float>(src[i + 3]) * scale;
        }
        return;
    }
    // A grey transform takes one value a pixel, supplied by the first channel; green and blue are
    // then not read.
    const int channelsIn = conversion_->grey ? 1 : 3;
    // Each thread has its own scratch rows, so parallel bands never write to the same memory, and
    // the allocation is reused from row to row.
    thread_local std::vector<float> in, converted;
    in.resize(width * static_cast<std::size_t>(channelsIn));
    converted.resize(width * 3);
    for (std::size_t x = 0; x < width; ++x)
        for (int c = 0; c < channelsIn; ++c)
            in[x * static_cast<std::size_t>(channelsIn) + static_cast<std::size_t>(c)] =
                static_cast<float>(src[x * 4 + static_cast<std::size_t>(c)]) * scale;
    // The count is in pixels, not floats.
    cmsDoTransform(conversion_->transform, in.data(), converted.data(), static_cast<cmsUInt32Number>(width));
    // The transform's output has three channels, so alpha is taken from the source samples again.
    for (std::size_t x = 0; x < width; ++x) {
        out[x * 4] = converted[x * 3];
        out[x * 4 + 1] = converted[x * 3 + 1];
        out[x * 4 + 2] = converted[x * 3 + 2];
        out[x * 4 + 3] = static_cast<float>(src[x * 4 + 3]) * scale;
    }
}

PixelBuffer LinearSRGBRows::whole() const
{
    const RawImage& raw = *conversion_->raw;
    // Every sample is written, in bands of rows on every core: a 24 MP photo is
    // 384 MB of floats, which one thread took most of a second to fill.
    PixelBuffer out = PixelBuffer::unfilled(raw.width, raw.height);
    // Bands cover separate rows and share only state that convertRow reads, so they need no lock.
    forEachBand({raw.width, raw.height}, 0, [&](int first, int end) {
        for (int y = first; y < end; ++y) convertRow(y, out.pixel(0, y));
    });
    return out;
}

LinearImage convertToLinearSRGB(const RawImage& raw)
{
    const LinearSRGBRows rows(raw);
    return {rows.whole(), rows.sourceColorSpaceName()};
}

const std::vector<std::uint8_t>& srgbICCProfile()
{
    static const std::vector<std::uint8_t> bytes = [] {
        silenceLittleCMS();
        const Profile profile(cmsCreate_sRGBProfile());
        cmsUInt32Number size = 0;
        std::vector<std::uint8_t> data;
        // The first call, with no memory, only reports the size; the second fills the buffer. If
        // either fails the vector is empty, and being static it stays empty for the life of the
        // process.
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
