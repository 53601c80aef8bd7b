/*
 * Sets up a projects store on disk for tests, with a media folder beside it, and builds the
 * objects that work on the two. The container, record and repository helpers start from the same
 * store file, so what one of them saves another can read back. Repositories are given the
 * fixture's reporter, and errors() filters its entries afterwards. Free helpers supply a sample
 * image and shift file times.
 */
#pragma once

#include "Persistence/Projects/ProjectDataModelMapper.h"
#include "Persistence/Projects/ProjectsRepository.h"
#include "Persistence/Projects/ProjectsStore.h"
#include "Persistence/Records/ProjectData.h"
#include "Platform/Foundation/Json.h"
#include "Platform/ModelStore/ModelContext.h"
#include "Platform/Services/CrashReporter.h"

#include "Support/TemporaryDirectory.h"
#include "Support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tw::test {

// The quarter second gives the date a fraction that a double holds exactly.
inline const Date kCreated = Date::fromSecondsSince1970(1'700'000'000.25);

// A smooth 16 x 12 gradient, opaque unless told otherwise.
inline SharedImage gradientImage(float alpha = 1.0f) {
    // The divisors 15 and 11 are one less than the sides, so the first two channels reach exactly
    // 1 in the last column and row: pixel (3, 11) is (0.2, 1, 0.5, alpha).
    PixelBuffer pixels(16, 12);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            float* p = pixels.pixel(x, y);
            p[0] = static_cast<float>(x) / 15.0f;
            p[1] = static_cast<float>(y) / 11.0f;
            p[2] = 0.5f;
            p[3] = alpha;
        }
    return std::make_shared<const PixelBuffer>(std::move(pixels));
}

// A store file and a Documents folder of its own, and a crash reporter that
// keeps its entries in memory.
class StoreFixture {
public:
    StoreFixture() { std::filesystem::create_directories(documents); }

    // Must stay ahead of the two paths below, whose initializers read it in declaration order.
    TemporaryDirectory root{"tintwell-projects"};
    std::filesystem::path documents = root / "Documents";
    std::filesystem::path storeFile = root / "default.store";
    CrashReporter reporter;

    ModelContainer container() const {
        auto opened = projects_store::openContainer(storeFile);
        EXPECT_TRUE(opened.has_value()) << (opened ? "" : opened.error().message);
        return std::move(*opened);
    }
    ProjectsRepository repository() { return repositoryOn(container()); }
    ProjectsRepository repositoryOn(ModelContainer on) {
        // The mapper factory holds its own copy of the path, but the options carry a pointer to
        // reporter, so the fixture must outlive the repository.
        const auto folder = documents;
        return ProjectsRepository(std::move(on), [folder] { return ProjectDataModelMapper(folder); }, documents,
                                  {true, &reporter});
    }
    ProjectDataModelMapper mapper() const { return ProjectDataModelMapper(documents); }

    std::vector<ProjectDataModel> records() const {
        auto fetched = ModelContext(container()).fetch<ProjectDataModel>();
        EXPECT_TRUE(fetched.has_value());
        return fetched ? *fetched : std::vector<ProjectDataModel>{};
    }
    std::optional<ProjectDataModel> record(const UUID& id) const {
        for (auto& r : records())
            if (r.id == id) return r;
        return std::nullopt;
    }
    void insertRecord(const ProjectDataModel& model) const {
        ModelContext context(container());
        context.insert(model);
        // ASSERT_TRUE returns from this function alone, so the calling test goes on after a failed
        // save.
        ASSERT_TRUE(context.save().has_value());
    }

    std::filesystem::path mediaFile(const std::string& name, std::size_t bytes = 10) const {
        writeTextFile(documents / name, std::string(bytes, 'm'));
        return documents / name;
    }
    // A project on a media file of its own in Documents.
    ProjectData photo(const std::string& name = "photo.jpg", Date created = kCreated) const {
        // The id is new on each call but the file is not: two photos under the default name share
        // photo.jpg, so pass names to keep them apart.
        return ProjectData::make(ProjectType::image(mediaFile(name)), UUID::random(), created);
    }
    ProjectData video(const std::string& name = "clip.mov", Date created = kCreated) const {
        return ProjectData::make(ProjectType::video(mediaFile(name)), UUID::random(), created);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(documents / name); }

    // The errors the reporter has recorded, in order.
    std::vector<Json> errors() const {
        std::vector<Json> found;
        for (auto& entry : reporter.recentEntries())
            if (entry.value("type", "") == "error") found.push_back(entry);
        return found;
    }
};

// Moves a file's modification time by `age` into the past (negative: the future).
inline void setAge(const std::filesystem::path& file, std::chrono::seconds age) {
    // An age of -60 s dates the file a minute ahead.
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
}

} // namespace tw::test
