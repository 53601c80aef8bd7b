// A person grading photos in the editor, through the whole program as main() makes it.
#include "Journeys/JourneyDriver.h"

#include "Support/TestHome.h"

#include <QAccessible>
#include <QApplication>
#include <QAccessibleValueInterface>
#include <QPushButton>
#include <gtest/gtest.h>

#include <filesystem>

namespace tw::journey {
namespace {

namespace fs = std::filesystem;

// Pictures are compared at this width: enough to see a grade, quick to compare.
constexpr int kCompareWidth = 240;
// Mean differences (0–255) above this count as a change, below the other as the same picture.
constexpr double kChanged = 0.9;
constexpr double kSame = 0.4;
// Grain and scratches are faint on average however plain they are to see.
constexpr double kEffect = 0.15;

// The editor's preview as a person sees it, with the helpers that wait for its renders.
class Preview {
public:
    // Compared at `width`, or at full size when 0 (grain and scratches vanish when scaled down).
    explicit Preview(Driver& driver, int width = kCompareWidth) : driver_(driver), width_(width) {}

    QImage shot() {
        QWidget* view = driver_.find(QStringLiteral("Preview"));
        if (!view) return {};
        const QImage picture = driver_.grab(view);
        return width_ > 0 ? picture.scaledToWidth(width_, Qt::SmoothTransformation) : picture;
    }
    // Waits until the preview differs from `from`; the changed picture, or a null one.
    QImage changedFrom(const QImage& from, double by = kChanged) {
        QImage now;
        const bool changed = driver_.waitUntil([&] { return (last_ = difference(now = shot(), from)) > by; }, 45s);
        return changed ? now : QImage();
    }
    // Waits until the preview shows `picture` again.
    bool backTo(const QImage& picture, double within = kSame) {
        return driver_.waitUntil([&] { return difference(shot(), picture) < within; }, 45s);
    }

    // The difference last measured while waiting for a change.
    double lastDifference() const { return last_; }

private:
    Driver& driver_;
    int width_;
    double last_ = 0;
};

QWidget* slider(Driver& driver, const QString& name, QWidget* within = nullptr) {
    return driver.findControl(name, QAccessible::Slider, within);
}

// A drag along the slider from its middle, a third of its length towards the far side of its value.
int dragAway(QWidget* control) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QAccessibleValueInterface* value = face ? face->valueInterface() : nullptr;
    const int length = control->width() / 3;
    if (!value) return length;
    const double current = value->currentValue().toDouble();
    const double middle = (value->minimumValue().toDouble() + value->maximumValue().toDouble()) / 2;
    return current <= middle ? length : -length;
}

// A photo with every brightness from near black to white across it and the
// hues down it, so shadows, highlights and each colour band have something to move.
void writeTonalChart(const fs::path& file) {
    fs::create_directories(file.parent_path());
    const int width = 1200, height = 800;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, QColor::fromHsv(300 * y / height, 110, 12 + 243 * x / width));
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), nullptr, 92)) << file;
}

void dragBy(Driver& driver, QWidget* control, QPoint by) {
    const QPoint from = control->rect().center();
    driver.drag(control, from, from + by);
}

// The box around what is not black: the photo inside the fitted preview.
QRect pictureBox(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 24) box |= QRect(x, y, 1, 1);
    return box;
}

double aspect(const QImage& image) {
    const QRect box = pictureBox(image);
    return box.height() > 0 ? double(box.width()) / box.height() : 0;
}

// A button by its name, not the caption beside it that reads the same.
void press(Driver& driver, const char* name) {
    driver.click(driver.findControl(QString::fromLatin1(name), QAccessible::Button));
}

// Shows an adjustment's slider by its row and drags it away from the middle; false without a slider.
bool moveAdjustment(Driver& driver, const char* row) {
    press(driver, row);
    QWidget* control = slider(driver, QString::fromLatin1(row));
    if (!control) return false;
    dragBy(driver, control, QPoint(dragAway(control), 0));
    return true;
}

void openTab(Driver& driver, const QString& tab) {
    driver.clickPart(driver.find(QStringLiteral("Editing mode")), tab);
}

QWidget* projectTile(Driver& driver) {
    QWidget* found = nullptr;
    driver.waitUntil([&] {
        for (QWidget* w : QApplication::allWidgets())
            if (w->isVisible() && w->accessibleName().startsWith(QStringLiteral("Project, "))) found = w;
        return found != nullptr;
    });
    EXPECT_NE(found, nullptr) << "no project tile; shown: " << driver.shownNames();
    return found;
}

// From the projects screen, a new project of this photo picked from Photos; true once its preview shows.
bool startProject(Driver& driver, const fs::path& photo) {
    driver.click(driver.find(QStringLiteral("New Project")));
    driver.chooseMenuEntry(QStringLiteral("Photos"));
    driver.chooseFiles({photo});
    return driver.find(QStringLiteral("Preview"), 30s) != nullptr;
}

TEST(PhotoEditorJourney, EveryAdjustmentEffectMaskAndCropShowsInThePreviewAndTheGradeOutlivesTheProgram) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writeTonalChart(pictures / "Holiday.jpg");
    const fs::path lastPreview = home.paths().pictures().parent_path() / "last-preview.png";
    QImage ungradedTile;

    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(startProject(driver, pictures / "Holiday.jpg"));
        // The tile of the new project before any grade, then the editor again from it.
        driver.click(QStringLiteral("Back"));
        QWidget* tile = projectTile(driver);
        ASSERT_NE(tile, nullptr);
        driver.settle(1s);
        ungradedTile = driver.grab(tile);
        driver.click(tile);
        Preview preview(driver);
        QImage base = preview.shot();
        ASSERT_FALSE(base.isNull());
        driver.settle(1s);
        base = preview.shot();

        // Each adjustment moves the picture, and moving it back restores it.
        openTab(driver, QStringLiteral("Adjust"));
        struct Control {
            const char* row;     // the row button that shows the control
            const char* name;    // the control's own name
            QAccessible::Role role;
            const char* band;    // a tab to pick first, or none
        };
        const Control controls[] = {
            {"Exposure", "Exposure", QAccessible::Slider, nullptr},
            {"Shadows", "Shadows", QAccessible::Slider, nullptr},
            {"Highlights", "Highlights", QAccessible::Slider, nullptr},
            {"Whites", "Whites", QAccessible::Slider, nullptr},
            {"Blacks", "Blacks", QAccessible::Slider, nullptr},
            {"Temperature", "Temperature", QAccessible::Slider, nullptr},
            {"Tint", "Tint", QAccessible::Slider, nullptr},
            {"Contrast", "Contrast", QAccessible::Slider, nullptr},
            {"Hue", "Hue", QAccessible::Slider, nullptr},
            {"Vibrance", "Vibrance", QAccessible::Slider, nullptr},
            {"Saturation", "Saturation", QAccessible::Slider, nullptr},
            {"Vignette", "Vignette", QAccessible::Slider, nullptr},
            {"HSL", "Hue", QAccessible::Slider, "Blue"},
            {"Color Wheels", "Color Wheels", QAccessible::Dial, nullptr},
            {"Curves", "Curves", QAccessible::Chart, nullptr},
        };
        for (const Control& c : controls) {
            SCOPED_TRACE(c.row);
            press(driver, c.row);
            if (c.band) press(driver, c.band);
            QWidget* control = driver.findControl(QString::fromLatin1(c.name), c.role);
            ASSERT_NE(control, nullptr);
            QPoint by(dragAway(control), 0);
            if (c.role == QAccessible::Dial) by = QPoint(control->width() / 4, 0);
            if (c.role == QAccessible::Chart) by = QPoint(0, -control->height() / 5);
            const QPoint from = control->rect().center();
            const int steps = 8;
            driver.drag(control, from, from + by, steps);
            ASSERT_FALSE(preview.changedFrom(base).isNull())
                << c.row << " changed the picture by " << preview.lastDifference() << " only";
            if (c.role == QAccessible::Chart) {
                // A curve point dragged back lands only near where it was, so the curve steps back by Undo.
                driver.click(QStringLiteral("Undo"));
            } else {
                driver.drag(control, from + by, from, steps);
            }
            EXPECT_TRUE(preview.backTo(base)) << c.row << " moved back left the picture changed, by "
                                              << difference(preview.shot(), base);
        }
        // A camera-log source is a different reading of the same file.
        press(driver, "Exposure");
        driver.chooseFromMenuOf(driver.find(QStringLiteral("Source")), QStringLiteral("Apple Log"));
        EXPECT_FALSE(preview.changedFrom(base).isNull()) << "the log source changed nothing";
        driver.chooseFromMenuOf(driver.find(QStringLiteral("Source")), QStringLiteral("Regular"));
        EXPECT_TRUE(preview.backTo(base));

        // Undo and redo step back and forth, by key and by button.
        press(driver, "Saturation");
        QWidget* saturation = slider(driver, QStringLiteral("Saturation"));
        ASSERT_NE(saturation, nullptr);
        dragBy(driver, saturation, QPoint(dragAway(saturation), 0));
        const QImage graded = preview.changedFrom(base);
        ASSERT_FALSE(graded.isNull());
        driver.key(Qt::Key_Z, Qt::ControlModifier);
        const QImage undone = preview.changedFrom(graded);
        EXPECT_FALSE(undone.isNull()) << "Ctrl+Z changed nothing";
        driver.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(preview.backTo(graded)) << "Ctrl+Shift+Z did not bring the grade back";
        driver.click(QStringLiteral("Undo"));
        EXPECT_FALSE(preview.changedFrom(graded).isNull()) << "Undo changed nothing";
        driver.click(QStringLiteral("Redo"));
        EXPECT_TRUE(preview.backTo(graded)) << "Redo did not bring the grade back";
        driver.click(QStringLiteral("Undo"));
        ASSERT_TRUE(preview.backTo(base));

        // Crop: a quarter turn stands the landscape photo up; a square aspect squares it.
        press(driver, "Crop");
        driver.settle(1s);
        const QImage beforeTurn = preview.shot();
        EXPECT_GT(aspect(beforeTurn), 1.2);
        driver.click(QStringLiteral("Rotate Left"));
        QImage turned;
        EXPECT_TRUE(driver.waitUntil([&] { return aspect(turned = preview.shot()) < 0.85; }, 15s))
            << "aspect after a quarter turn " << aspect(turned);
        driver.click(QStringLiteral("Square 1:1"));
        // Leaving the crop tool shows the photo as cropped.
        press(driver, "Exposure");
        QImage squared;
        EXPECT_TRUE(driver.waitUntil([&] { return std::abs(aspect(squared = preview.shot()) - 1) < 0.06; }, 15s))
            << "aspect of the square crop " << aspect(squared);
        // Undo right after the square crop stands the turned photo up again; redo squares it.
        driver.settle(500ms);
        const QImage firstSquare = Preview(driver, 0).shot();
        driver.key(Qt::Key_Z, Qt::ControlModifier);
        QImage unsquared;
        EXPECT_TRUE(driver.waitUntil([&] { return aspect(unsquared = preview.shot()) < 0.85; }, 15s))
            << "aspect after undoing the square crop " << aspect(unsquared);
        driver.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(driver.waitUntil([&] { return std::abs(aspect(squared = preview.shot()) - 1) < 0.06; }, 15s))
            << "aspect after redoing the square crop " << aspect(squared);
        EXPECT_TRUE(Preview(driver, 0).backTo(firstSquare, kEffect / 4))
            << "the redone crop differs from the first by " << difference(Preview(driver, 0).shot(), firstSquare);
        // What follows is measured against the cropped photo.
        driver.settle(500ms);
        base = preview.shot();

        // Each effect, chosen and raised, shows; lowered again, it goes.
        openTab(driver, QStringLiteral("Effects"));
        Preview fine(driver, 0);
        const QImage fineBase = fine.shot();
        struct Effect {
            const char* tile;
            const char* mode;  // a blur mode, or none
            double change = kEffect;
        };
        // Scratches are thin lines at random places: on the cropped photo they
        // move the picture by 0.07 to 0.12, still far above what "back" allows.
        for (const Effect& e : {Effect{"Bloom", nullptr}, Effect{"Grain", nullptr}, Effect{"Halation", nullptr},
                                Effect{"Glitch", nullptr}, Effect{"Scratch", nullptr, kEffect / 3},
                                Effect{"Blur", "Motion"}}) {
            SCOPED_TRACE(e.tile);
            press(driver, e.tile);
            if (e.mode) press(driver, e.mode);
            QWidget* intensity = slider(driver, QStringLiteral("Intensity"), driver.findPanel(QStringLiteral("Effects")));
            ASSERT_NE(intensity, nullptr);
            dragBy(driver, intensity, QPoint(intensity->width(), 0));
            EXPECT_FALSE(fine.changedFrom(fineBase, e.change).isNull())
                << e.tile << " raised changed the picture by " << fine.lastDifference() << " only";
            dragBy(driver, intensity, QPoint(-intensity->width(), 0));
            EXPECT_TRUE(fine.backTo(fineBase, kEffect / 4)) << e.tile << " lowered left the picture changed";
        }

        // A circle mask with its own exposure brightens inside and leaves the corners.
        openTab(driver, QStringLiteral("Adjust"));
        press(driver, "Mask");
        driver.click(QStringLiteral("Circle"));
        // The new mask shows its feather once the editor has taken it. On a loaded machine a drag
        // made before that went to a slider the mask's arrival then replaced, and changed nothing.
        ASSERT_NE(slider(driver, QStringLiteral("Feather")), nullptr);
        ASSERT_TRUE(moveAdjustment(driver, "Exposure"));
        const QImage masked = preview.changedFrom(base);
        ASSERT_FALSE(masked.isNull()) << "the mask's exposure changed nothing";
        const QRectF inside(0.45, 0.45, 0.1, 0.1), corner(0.02, 0.12, 0.08, 0.08);
        const auto delta = [](const QImage& a, const QImage& b, QRectF box) {
            const QColor p = meanColor(a, box), q = meanColor(b, box);
            return std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        };
        EXPECT_GT(delta(masked, base, inside), 8) << "inside the circle";
        EXPECT_LT(delta(masked, base, corner), 4) << "outside the circle";

        // Back on the projects grid the tile wears the grade.
        driver.click(QStringLiteral("Back"));
        tile = projectTile(driver);
        ASSERT_NE(tile, nullptr);
        QImage gradedTile;
        EXPECT_TRUE(driver.waitUntil([&] { return difference(gradedTile = driver.grab(tile), ungradedTile) > 3; }, 15s))
            << "the tile still shows the ungraded photo";

        // A second edit, then the program quits without leaving the editor.
        driver.click(tile);
        openTab(driver, QStringLiteral("Adjust"));
        const QImage beforeSecond = preview.shot();
        press(driver, "Contrast");
        QWidget* contrast = slider(driver, QStringLiteral("Contrast"));
        ASSERT_NE(contrast, nullptr);
        dragBy(driver, contrast, QPoint(dragAway(contrast), 0));
        const QImage second = preview.changedFrom(beforeSecond);
        ASSERT_FALSE(second.isNull()) << "the second edit changed nothing";
        driver.settle(500ms);
        preview.shot().save(QString::fromStdString(lastPreview.string()));
        driver.quit();
    });

    // The next launch opens the project with both edits.
    launch([&](Driver& driver) {
        driver.reachProjects();
        QWidget* tile = projectTile(driver);
        ASSERT_NE(tile, nullptr);
        driver.click(tile);
        Preview preview(driver);
        const QImage expected(QString::fromStdString(lastPreview.string()));
        ASSERT_FALSE(expected.isNull());
        EXPECT_TRUE(preview.backTo(expected)) << "the reopened project differs from the last preview by "
                                              << difference(preview.shot(), expected);
    });
}

// A person zooms into a graded photo and drags it about: the drag is a pan,
// so the picture under the pointer stays graded all along; holding still is
// what compares with the original.
TEST(PhotoEditorJourney, PanningAZoomedPhotoKeepsTheGradeAndOnlyAStillHoldCompares) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writeTonalChart(pictures / "Harbour.jpg");

    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(startProject(driver, pictures / "Harbour.jpg"));
        Preview preview(driver);
        driver.settle(1s);
        const QImage base = preview.shot();
        openTab(driver, QStringLiteral("Adjust"));
        ASSERT_TRUE(moveAdjustment(driver, "Exposure"));
        ASSERT_FALSE(preview.changedFrom(base).isNull()) << "the exposure changed nothing";
        driver.settle(500ms);

        // Zoomed in around the middle of the picture by a double click.
        QWidget* picture = driver.find(QStringLiteral("Preview"));
        ASSERT_NE(picture, nullptr);
        const int unzoomedWidth = picture->width();
        const QPoint centre = picture->mapTo(&driver.window(), picture->rect().center());
        driver.doubleClickThroughWindow(centre);
        ASSERT_TRUE(driver.waitUntil([&] { return picture->width() > unzoomedWidth * 3 / 2; }, 5s))
            << "the double click did not zoom in";
        driver.settle(500ms);
        // What the window shows around the pointer.
        const QRect box(centre - QPoint(60, 60), QSize(120, 120));
        const auto shown = [&] { return driver.grab(&driver.window()).copy(box); };
        const QImage graded = shown();

        // Held still, the original shows; let go, the grade again.
        driver.pressThroughWindow(centre);
        driver.settle(400ms);
        const QImage original = shown();
        EXPECT_FALSE(driver.isShown(QStringLiteral("Preview"))) << "a still hold did not compare";
        driver.releaseThroughWindow(centre);
        ASSERT_TRUE(driver.waitUntil([&] { return difference(shown(), graded) < 1; }, 5s));
        ASSERT_GT(difference(original, graded), 8) << "the original and the grade look alike here";

        // Dragged up and down the picture's hues (its brightness runs across it)
        // for well over the compare's delay: graded at every step.
        driver.pressThroughWindow(centre);
        for (int step = 1; step <= 12; ++step) {
            driver.moveThroughWindow(centre + QPoint(0, (step % 6 < 3 ? -1 : 1) * 10 * (step % 3 + 1)));
            driver.settle(60ms);
            SCOPED_TRACE(step);
            EXPECT_TRUE(driver.isShown(QStringLiteral("Preview"))) << "the pan swapped in the original";
            const QImage now = shown();
            EXPECT_LT(difference(now, graded), difference(now, original)) << "the pan shows the ungraded picture";
        }
        const QPoint end = centre + QPoint(0, -40);
        driver.moveThroughWindow(end);
        driver.settle(200ms);
        EXPECT_TRUE(driver.isShown(QStringLiteral("Preview")));
        driver.releaseThroughWindow(end);
        driver.settle(300ms);
        EXPECT_GT(difference(shown(), graded), 1) << "the drag did not move the picture";
        EXPECT_TRUE(driver.isShown(QStringLiteral("Preview")));
    });
}

// One Escape closes one thing: the save-preset sheet over the editor first,
// then (nothing else being open) the editor itself.
TEST(PhotoEditorJourney, EscapeOnASheetOverTheEditorClosesOnlyTheSheet) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writeTonalChart(pictures / "Harbour.jpg");

    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(startProject(driver, pictures / "Harbour.jpg"));
        openTab(driver, QStringLiteral("Adjust"));
        ASSERT_TRUE(moveAdjustment(driver, "Exposure"));
        for (int time = 0; time < 2; ++time) {
            SCOPED_TRACE(time);
            driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
            QWidget* field = driver.find(QStringLiteral("Preset name"));
            ASSERT_NE(field, nullptr) << driver.shownNames();
            // The second time the keyboard is left in the sheet's field after typing.
            if (time == 1) driver.type(field, QStringLiteral("Dusk"));
            driver.key(Qt::Key_Escape);
            EXPECT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Preset name")); }, 5s))
                << "Escape left the sheet up";
            driver.settle(500ms);
            EXPECT_TRUE(driver.isShown(QStringLiteral("Preview"))) << "Escape on the sheet also left the editor";
            EXPECT_FALSE(driver.isShown(QStringLiteral("New Project")));
        }
        // With nothing over it, Escape leaves the editor.
        driver.key(Qt::Key_Escape);
        EXPECT_NE(driver.find(QStringLiteral("New Project"), 10s), nullptr) << "Escape kept the editor";
    });
}

// Pages the looks panel's categories until a tile with this name shows; the tile, or null.
QWidget* findLookTile(Driver& driver, const QString& name) {
    openTab(driver, QStringLiteral("Looks"));
    for (const char* way : {"Next category", "Previous category"}) {
        QWidget* pager = driver.find(QString::fromLatin1(way), 20s);
        for (int page = 0; page < 24 && pager && !driver.isShown(name); ++page) driver.click(pager);
        if (QWidget* tile = driver.visible(name)) return tile;
    }
    return nullptr;
}

double lightness(const QImage& image) { return meanColor(image, QRectF(0.3, 0.3, 0.4, 0.4)).lightnessF() * 255; }

TEST(PhotoEditorJourney, AGradeSavedAsAPresetIsListedWithTheLooksAndGradesAnotherPhoto) {
    test::TestHome home;
    const fs::path pictures = home.paths().pictures();
    writeTonalChart(pictures / "Harbour.jpg");
    writeTonalChart(pictures / "Market.jpg");
    const QString presetName = QStringLiteral("Bright Harbour");

    launch([&](Driver& driver) {
        driver.reachProjects();
        ASSERT_TRUE(startProject(driver, pictures / "Harbour.jpg"));
        Preview preview(driver);
        driver.settle(1s);
        const QImage base = preview.shot();
        openTab(driver, QStringLiteral("Adjust"));
        ASSERT_TRUE(moveAdjustment(driver, "Exposure"));
        const QImage graded = preview.changedFrom(base);
        ASSERT_FALSE(graded.isNull()) << "the exposure changed nothing";
        ASSERT_GT(lightness(graded), lightness(base) + 5);

        // The editor's save-preset button opens the sheet; a name, then its Save Preset.
        driver.click(driver.findControl(QStringLiteral("Save Preset"), QAccessible::Button));
        QWidget* sheet = driver.findPanel(QStringLiteral("Save Preset"));
        ASSERT_NE(sheet, nullptr) << driver.shownNames();
        QWidget* field = driver.find(QStringLiteral("Preset name"), sheet);
        ASSERT_NE(field, nullptr) << driver.shownNames();
        driver.click(field);
        driver.type(field, presetName);
        QPushButton* save = nullptr;
        for (QPushButton* button : sheet->findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Save Preset")) save = button;
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(driver.waitUntil([&] { return save->isEnabled(); }, 10s)) << "Save Preset stays disabled";
        driver.click(save);
        ASSERT_TRUE(driver.waitUntil([&] { return !driver.isShown(QStringLiteral("Preset name")); }, 15s))
            << "the sheet stayed up";

        // The preset is listed where the looks are.
        EXPECT_NE(findLookTile(driver, presetName), nullptr) << driver.shownNames();

        // Another photo, in a project of its own, takes the preset's grade.
        driver.click(QStringLiteral("Back"));
        ASSERT_TRUE(startProject(driver, pictures / "Market.jpg"));
        driver.settle(1s);
        const QImage other = preview.shot();
        QWidget* tile = findLookTile(driver, presetName);
        ASSERT_NE(tile, nullptr) << driver.shownNames();
        driver.click(tile);
        const QImage otherGraded = preview.changedFrom(other);
        ASSERT_FALSE(otherGraded.isNull()) << "the preset changed nothing";
        EXPECT_GT(lightness(otherGraded), lightness(other) + 5) << "the preset's exposure did not brighten the photo";
    });
}

} // namespace
} // namespace tw::journey
