/*
 * Checks the pieces that start a new project: the menu on the button, the file picker, the
 * accepted content types and the alert for large copies. The widget tests drive real Qt widgets
 * with clicks, key presses and slot calls, and their callbacks write into vectors and counters
 * that the assertions read. Some of that output arrives only when the event loop runs, so those
 * tests act, run the loop and then assert. The remaining tests call plain functions and compare
 * the returned texts, buttons or file types.
 */
#include "KitApplication.h"

#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportContentTypes.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/FilesImportPicker.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/LargeCopyAlert.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/NewProjectMenu.h"
#include "Features/TabBar/ProjectsTab/Projects/View/Grid/ProminentGreenButton.h"
#include "Platform/Foundation/Localizer.h"
#include "Support/TemporaryDirectory.h"
#include "UI/Core/LocalizedFormat.h"
#include "UI/KitColors.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tw {
namespace {

// What the menu sent, by case name.
std::string nameOf(const NewProjectMenuIntent& intent) {
    // The last branch takes every alternative other than the two tested, so an intent added to the
    // variant would be recorded as batchSourceClosed until it gets a branch of its own.
    return std::visit(
        [](const auto& sent) -> std::string {
            using T = std::decay_t<decltype(sent)>;
            if constexpr (std::is_same_v<T, NewProjectMenuIntents::photosTapped>)
                return sent.isBatch ? "photosTapped(batch)" : "photosTapped";
            else if constexpr (std::is_same_v<T, NewProjectMenuIntents::filesTapped>)
                return sent.isBatch ? "filesTapped(batch)" : "filesTapped";
            else
                return "batchSourceClosed";
        },
        intent);
}

// Gives each test a fresh window, button and menu, with the sent intents kept as names so that a
// whole sequence can be compared as one vector.
class NewProjectMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }

    NewProjectMenuTest() {
        window.resize(400, 600);
        button = new QPushButton(QStringLiteral("New project"), &window);
        // At y = 500 in a window 600 high, the button leaves 500 pixels of window above it, the
        // side on which the menu is expected to open.
        button->setGeometry(100, 500, 200, 64);
        menu = new NewProjectMenu(*button, [this](NewProjectMenuIntent intent) { sent.push_back(nameOf(intent)); });
        // The window is shown and its events run before a test starts, because the position tests
        // map the button to global coordinates.
        window.show();
        QCoreApplication::processEvents();
    }

    // Repeats the pass so that work which a handler puts off, such as the intents that follow the
    // closing of the menu, is delivered before the test looks at the result.
    static void settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    QWidget window;
    QPushButton* button;
    NewProjectMenu* menu;
    std::vector<std::string> sent;
};

TEST_F(NewProjectMenuTest, OffersPhotosThenFilesAboveTheButton) {
    // This must stop the test on failure, since the next line indexes into the list.
    ASSERT_EQ(menu->menu()->actions().size(), 2);
    EXPECT_EQ(menu->menu()->actions()[0], menu->photosEntry());
    EXPECT_EQ(menu->photosEntry()->text().toStdString(), localized("projects.new_project.photos"));
    EXPECT_EQ(menu->photosEntry()->property("symbol").toString(), QStringLiteral("photo.on.rectangle"));
    EXPECT_EQ(menu->filesEntry()->text().toStdString(), localized("projects.new_project.files"));
    EXPECT_EQ(menu->filesEntry()->property("symbol").toString(), QStringLiteral("folder"));

    QTest::mouseClick(button, Qt::LeftButton);
    settle();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_TRUE(menu->menu()->isVisible());
    EXPECT_EQ(menu->menu()->width(), NewProjectMenu::menuWidth);
    const QRect shown = menu->menu()->geometry();
    // The geometry of a popup is in global coordinates, so the middle of the button's top edge,
    // (100, 0) in its own, is mapped to global ones before comparing.
    const QPoint top = button->mapToGlobal(QPoint(button->width() / 2, 0));
    EXPECT_LE(shown.bottom(), top.y()) << "the menu opens above the button";
    // QRect::center() works in whole pixels with right = left + width - 1, so it can fall just
    // short of the true middle; the tolerance of 2 absorbs that.
    EXPECT_NEAR(shown.center().x(), top.x(), 2);
    EXPECT_TRUE(sent.empty());
}

TEST_F(NewProjectMenuTest, ChoiceIsSentOnlyAfterTheMenuHasGone) {
    menu->open();
    settle();
    // The entry's rectangle is read after the menu has been opened and settled, so that the click
    // lands where the entry is laid out.
    const QRect files = menu->menu()->actionGeometry(menu->filesEntry());
    QTest::mouseClick(menu->menu(), Qt::LeftButton, {}, files.center());
    EXPECT_FALSE(menu->menu()->isVisible());
    EXPECT_FALSE(menu->isOpen());
    // No events have run since the click, so an empty record here shows that the choice is held
    // back and not sent from within the click.
    EXPECT_TRUE(sent.empty()) << "nothing reaches the store while the menu closes";
    settle();
    // The order matters as much as the content: the closing comes first and the choice follows it.
    EXPECT_EQ(sent, (std::vector<std::string>{"batchSourceClosed", "filesTapped(batch)"}));

    // The second round starts from an empty record, so it also shows that the menu can be reopened
    // and that the earlier choice is not sent again.
    sent.clear();
    menu->open();
    settle();
    QTest::mouseClick(menu->menu(), Qt::LeftButton, {}, menu->menu()->actionGeometry(menu->photosEntry()).center());
    settle();
    EXPECT_EQ(sent, (std::vector<std::string>{"batchSourceClosed", "photosTapped(batch)"}));
}

TEST_F(NewProjectMenuTest, DismissingSendsTheClosingAlone) {
    menu->open();
    settle();
    // Escape hides the menu without triggering an entry, so there is no choice to follow the
    // closing.
    QTest::keyClick(menu->menu(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(sent, std::vector<std::string>{"batchSourceClosed"});
}

TEST_F(NewProjectMenuTest, OpensWhenTheFeatureStartsChoosingABatchSource) {
    menu->setChoosingBatchSource(false);
    EXPECT_FALSE(menu->isOpen());
    menu->setChoosingBatchSource(true);
    settle();
    EXPECT_TRUE(menu->isOpen());
    menu->menu()->hide();
    settle();
    // Hiding the menu did not pass a false to it, so this true equals the last value given and
    // counts as no change.
    menu->setChoosingBatchSource(true);
    EXPECT_FALSE(menu->isOpen()) << "only a change to true opens it";
}

TEST_F(NewProjectMenuTest, ProminentStyleTintsTheButtonAndNothingElse) {
    const QFont font = button->font();
    const QString text = button->text();
    const QSize size = button->size();
    applyProminentGreenButton(*button);
    EXPECT_EQ(button->palette().color(QPalette::Button), assetColor(AssetColor::main));
    EXPECT_EQ(button->font(), font);
    EXPECT_EQ(button->text(), text);
    EXPECT_EQ(button->size(), size);
}

TEST(FilesImportContentTypes, ImagesQuickTimeMpeg4AndM4VWhenKnown) {
    // The predicate answers whether a MIME type is known. Here it accepts every one, which yields
    // the full list in its fixed order.
    const auto known = filesImportContentTypes([](const QString&) { return true; });
    ASSERT_EQ(known.size(), 4u);
    EXPECT_EQ(known[0].identifier, "public.image");
    EXPECT_EQ(known[1].identifier, "com.apple.quicktime-movie");
    EXPECT_EQ(known[2].identifier, "public.mpeg-4");
    EXPECT_EQ(known[3].identifier, "com.apple.m4v-video");
    EXPECT_TRUE(known[0].mimeTypes.contains(QStringLiteral("image/jpeg")));
    EXPECT_TRUE(known[0].mimeTypes.contains(QStringLiteral("image/png")));
    for (const QString& type : known[0].mimeTypes) EXPECT_TRUE(type.startsWith(QStringLiteral("image/")));

    // Refusing video/x-m4v alone removes only the fourth entry, so the list shrinks from 4 to 3
    // and the MPEG-4 entry becomes the last.
    const auto without = filesImportContentTypes([](const QString& type) { return type != "video/x-m4v"; });
    ASSERT_EQ(without.size(), 3u);
    EXPECT_EQ(without.back().identifier, "public.mpeg-4");

    QStringList patterns = filesImportPatterns(known);
    for (const char* accepted : {"*.jpg", "*.png", "*.mov", "*.mp4"})
        EXPECT_TRUE(patterns.contains(QLatin1String(accepted))) << accepted;
    for (const char* refused : {"*.txt", "*.mkv", "*.avi", "*.mp3"})
        EXPECT_FALSE(patterns.contains(QLatin1String(refused))) << refused;
    // removeDuplicates() returns how many entries it took out, so 0 means each pattern occurs
    // once. It edits the list, which is why patterns is not const.
    EXPECT_EQ(patterns.removeDuplicates(), 0);
}

class FilesImportPickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::kitApplication(); }

    FilesImportPickerTest() {
        // Each temporary stream closes at the end of its statement, so the files are on disk
        // before the dialog lists the folder.
        for (const char* name : {"a.jpg", "b.mov", "notes.txt"}) std::ofstream(folder / name) << "x";
        picker = new FilesImportPicker(
            screen,
            {.onPicked = [this](std::vector<std::filesystem::path> files) { picked.push_back(std::move(files)); },
             .onDismissed = [this] { ++dismissed; }},
            false);
    }

    // Answers the open dialog as a user would by typing names into its field. The ASSERT lines
    // return from this helper only, so the calling test continues after such a failure.
    void choose(const QStringList& names) {
        QFileDialog* dialog = picker->dialog();
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QString::fromStdString(folder.path().string()));
        QStringList quoted;
        // Several names are typed as "a.jpg" "b.mov", the quoted form that QFileDialog splits into
        // separate files; a single name goes in without quotes.
        for (const QString& name : names) quoted << QStringLiteral("\"%1\"").arg(name);
        // This field belongs to Qt's own dialog, so the lookup depends on the native dialog being
        // turned off.
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(field, nullptr);
        field->setText(names.size() == 1 ? names.front() : quoted.join(QLatin1Char(' ')));
        // QFileDialog's accept is protected; it is still the slot the Open button runs.
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        QCoreApplication::processEvents();
    }

    test::TemporaryDirectory folder{"tintwell-files-picker"};
    QWidget screen;
    FilesImportPicker* picker;
    std::vector<std::vector<std::filesystem::path>> picked;
    int dismissed = 0;
};

TEST_F(FilesImportPickerTest, OffersOnlyTheAcceptedFilesSeveralAtOnceForABatch) {
    picker->setPresented(true, true);
    QFileDialog* dialog = picker->dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    ASSERT_EQ(dialog->nameFilters().size(), 1);
    const QString filter = dialog->nameFilters().front();
    EXPECT_TRUE(filter.startsWith(QString::fromStdString(localized("projects.files_picker.filter"))));
    EXPECT_TRUE(filter.contains(QStringLiteral("*.mov")));
    EXPECT_FALSE(filter.contains(QStringLiteral("*.txt")));

    picker->setPresented(true, true);
    EXPECT_EQ(picker->dialog(), dialog) << "an open picker is not opened twice";

    choose({QStringLiteral("a.jpg"), QStringLiteral("b.mov")});
    // A successful pick reports both the dismissal and the files, each exactly once.
    EXPECT_EQ(dismissed, 1);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], (std::vector<std::filesystem::path>{folder / "a.jpg", folder / "b.mov"}));
    EXPECT_EQ(picker->dialog(), nullptr);
}

TEST_F(FilesImportPickerTest, SingleModeAndCancellingPicksNothing) {
    picker->setPresented(true, false);
    ASSERT_NE(picker->dialog(), nullptr);
    EXPECT_EQ(picker->dialog()->fileMode(), QFileDialog::ExistingFile);
    picker->dialog()->reject();
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed, 1) << "closing lowers the feature's flag";
    EXPECT_TRUE(picked.empty());

    // The feature closing it is no answer of the user's.
    picker->setPresented(true, false);
    // Lowering the flag from outside closes the dialog silently: the count is still the 1 left by
    // the cancel above.
    picker->setPresented(false, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(picker->dialog(), nullptr);
}

// The file need not exist, as only the path and the given size are used. The folder must not show
// up in the alert, which quotes just the file name.
LargeCopy copyOf(const char* name, std::int64_t size) { return LargeCopy{std::filesystem::path("/media") / name, size}; }

TEST(LargeCopyAlertTexts, TitleMessageAndButtonsFollowTheSpaceLeft) {
    const auto copy = localized("projects.large_copy.copy");
    const auto cancel = localized("common.cancel");
    const auto ok = localized("projects.import_failed.ok");

    // With room for the copy the alert offers Copy and Cancel, and a known amount of free space
    // adds a second sentence to the message.
    const auto fits = largeCopyAlertTexts(LargeCopyQuestion{{copyOf("Big.mov", 6'000'000'000)}, true, 20'000'000'000});
    EXPECT_EQ(fits.title, localized("projects.large_copy.title"));
    EXPECT_EQ(fits.message,
              formatLocalized(localized("projects.large_copy.message"), {"\u201CBig.mov\u201D", "6 GB"}) + " " +
                  formatLocalized(localized("projects.large_copy.available"), {"20 GB"}));
    EXPECT_EQ(fits.buttons, (std::vector<LargeCopyAlertButton>{{copy, false, true}, {cancel, true, false}}));

    // Sizes are added up before formatting: 5.5 and 6 billion bytes give "11.5 GB". Unknown free
    // space leaves out the second sentence here.
    const auto several =
        largeCopyAlertTexts(LargeCopyQuestion{{copyOf("a.mov", 5'500'000'000), copyOf("b.mov", 6'000'000'000)},
                                              true, std::nullopt});
    EXPECT_EQ(several.title, localized("projects.large_copy.title_multiple"));
    EXPECT_EQ(several.message, formatLocalized(localized("projects.large_copy.message_multiple"), {"2", "11.5 GB"}));

    const auto full = largeCopyAlertTexts(LargeCopyQuestion{
        {copyOf("a.mov", 6'000'000'000), copyOf("b.mov", 6'000'000'000), copyOf("c.mov", 6'000'000'000)}, false,
        std::nullopt});
    EXPECT_EQ(full.title, localized("projects.large_copy.no_space_title"));
    EXPECT_EQ(full.message, formatLocalized(localized("projects.large_copy.no_space_message_multiple"),
                                            {"3", "18 GB", "Zero KB"}))
        << "unknown free space reads as zero bytes";
    EXPECT_EQ(full.buttons, (std::vector<LargeCopyAlertButton>{{ok, true, false}}));

    const auto one = largeCopyAlertTexts(LargeCopyQuestion{{copyOf("Big.mov", 6'000'000'000)}, false, 1'250'000'000});
    EXPECT_EQ(one.message, formatLocalized(localized("projects.large_copy.no_space_message"),
                                           {"\u201CBig.mov\u201D", "6 GB", "1.25 GB"}));

    // No question gives empty texts and no buttons, so a caller needs no separate check before
    // asking for them.
    EXPECT_TRUE(largeCopyAlertTexts(std::nullopt).title.empty());
    EXPECT_TRUE(largeCopyAlertTexts(std::nullopt).buttons.empty());
}

TEST(LargeCopyAlertTexts, FileStyleByteCounts) {
    // Units step by 1,000. KB are whole numbers, MB keep one decimal and GB two, with trailing
    // zeros dropped. Rounding can lift a value into the next unit: 999,499 bytes stay "999 KB",
    // while 999,500 round to 1,000 KB and so read "1 MB".
    const std::vector<std::pair<std::int64_t, std::string>> cases{
        {0, "Zero KB"},       {1, "1 byte"},          {999, "999 bytes"},          {1'000, "1 KB"},
        {1'499, "1 KB"},      {999'499, "999 KB"},    {999'500, "1 MB"},           {1'550'000, "1.6 MB"},
        {6'000'000'000, "6 GB"}, {6'010'000'000, "6.01 GB"}, {2'500'000'000'000, "2.5 TB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(fileStyleByteCount(bytes), text) << bytes;
}

TEST(LargeCopyAlertBox, StaysUpUntilTheQuestionIsCleared) {
    test::kitApplication();
    QWidget screen;
    std::vector<bool> answers;
    LargeCopyAlert alert(screen, [&](bool copy) { answers.push_back(copy); });
    alert.setQuestion(LargeCopyQuestion{{copyOf("Big.mov", 6'000'000'000)}, true, std::nullopt});
    ASSERT_NE(alert.box(), nullptr);
    const auto buttons = alert.box()->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton* copyButton = nullptr;
    // The button is found by its text because a message box may order its buttons by platform.
    for (QAbstractButton* b : buttons)
        if (b->text().toStdString() == localized("projects.large_copy.copy")) copyButton = b;
    ASSERT_NE(copyButton, nullptr);
    copyButton->click();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(alert.box()->isVisible()) << "the feature's answer closes it, not the button";
    // Escape answers false, as declining does, and also leaves the box open; clearing the question
    // is what removes it.
    QTest::keyClick(alert.box(), Qt::Key_Escape);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    alert.setQuestion(std::nullopt);
    EXPECT_EQ(alert.box(), nullptr);
}

} // namespace
} // namespace tw
