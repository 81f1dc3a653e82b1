// Help and the companion windows of the "H&elp/About" menu, and the
// hyperlink labels they use.
#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include "app/about_window.h"
#include "app/donation_window.h"
#include "app/feedback_window.h"
#include "app/qt_url_label.h"
#include "main_window_fixture.h"
#include "texts/language_catalogue.h"
#include "tracklist/file_filter_window.h"

namespace {

// Uses the main window fixture as it is.
class CompanionWindows : public testing_support::MainWindowFixture {};

TEST_F(CompanionWindows, AreMadeAtStartAndKept) {
    open_window();
    // The companion windows exist as named children as soon as the window is open, before any menu
    // command is used.
    EXPECT_NE(window_->findChild<TForm2*>(QStringLiteral("Form2")), nullptr);
    EXPECT_NE(window_->findChild<TAboutBox*>(QStringLiteral("AboutBox")), nullptr);
    EXPECT_NE(window_->findChild<TForm4*>(QStringLiteral("Form4")), nullptr);
    EXPECT_NE(window_->findChild<TForm6*>(QStringLiteral("Form6")), nullptr);
    // One answer for each window shown, used in order.
    dialogs_.window_answers = {[] {}, [] {}};
    trigger("Feedback1");
    trigger("SpendenDonation1");
    EXPECT_EQ(dialogs_.windows_shown, (std::vector<std::string>{"Form2", "Form4"}));
    EXPECT_EQ(window_->findChild<TForm4*>()->windowTitle(), QStringLiteral("Spende/Donate"));
}

TEST_F(CompanionWindows, AboutBoxShowsTheVersionEveryTime) {
    open_window();
    auto* name = window_->findChild<TAboutBox*>()->findChild<QLabel*>(QStringLiteral("ProductName"));
    // The placeholder stays until About is used; after two uses the label holds the version once.
    EXPECT_EQ(name->text(), QStringLiteral("Zumaro Trackferry %ver%"));
    dialogs_.window_answers = {[] {}, [] {}};
    trigger("About1");
    trigger("About1");
    EXPECT_EQ(name->text(), QStringLiteral("Zumaro Trackferry 2.06"));
    EXPECT_EQ(dialogs_.windows_shown, (std::vector<std::string>{"AboutBox", "AboutBox"}));
}

TEST_F(CompanionWindows, EveryWindowShowsItsTextsWholeInALongTranslation) {
    // Each caption of the language file four times as long as the English one.
    std::string language = "[MAIN]\n";
    // Every caption key gets its English text four times over, so each control must grow to fit.
    for (const texts::MainCaption& caption : texts::main_captions()) {
        const std::string english(caption.text.default_text);
        language += std::string(caption.text.key) + "=" + english + english + english + english + "\n";
    }
    // The language file is written before the window opens, so it is read at start.
    app_dir_.write("language.lng", language);
    open_window();
    QWidget* windows[] = {window_.get(), window_->findChild<TForm2*>(), window_->findChild<TAboutBox*>(),
                          window_->findChild<TForm4*>(), window_->findChild<TForm6*>()};
    for (QWidget* shown : windows) {
        shown->show();
        // Processing events lets layouts settle before sizes are read.
        QCoreApplication::processEvents();
        const std::string window_name = shown->objectName().toStdString();
        for (const QWidget* control : shown->findChildren<QWidget*>()) {
            const bool has_text =
                qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control);
            // Only labels and buttons that are visible in that window are checked.
            if (!has_text || !control->isVisibleTo(shown)) continue;
            const std::string name = window_name + " " + control->objectName().toStdString();
            // Each control must be at least its size hint and lie wholly inside its window.
            EXPECT_GE(control->width(), control->sizeHint().width()) << name;
            EXPECT_GE(control->height(), control->sizeHint().height()) << name;
            const QRect in_window(control->mapTo(shown, QPoint(0, 0)), control->size());
            EXPECT_TRUE(shown->rect().contains(in_window)) << name;
        }
        shown->hide();
    }
}

TEST_F(CompanionWindows, HelpOpensTheHelpFileBesideTheProgramOrSaysItIsMissing) {
    open_window();
    trigger("Hilfe1");
    // Without the help file, nothing is opened and one error message is shown.
    EXPECT_TRUE(shell_.opened.empty());
    ASSERT_EQ(dialogs_.shown.size(), 1u);
    EXPECT_EQ(dialogs_.shown[0].text,
              "The helpfile help.html was not found\nWrite us this problem at: support@zumaro.example");
    EXPECT_EQ(dialogs_.shown[0].caption, "Description");
    EXPECT_EQ(dialogs_.shown[0].icon, seams::MessageIcon::Error);

    const auto help = app_dir_.write("help.html", "<html></html>");
    trigger("Hilfe1");
    // Once the file exists, it is opened and no further message is shown.
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{help.string()}));
    EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(CompanionWindows, LinksOpenTheirAddressOrTheirCaption) {
    open_window();
    auto* donation = window_->findChild<TForm4*>();
    // The donation image opens its fixed page.
    donation->Image1Click();
    EXPECT_EQ(shell_.opened, (std::vector<std::string>{"https://www.zumaro.example/donate/pay/"}));

    TUrlLabel link(shell_, QStringLiteral("https://www.zumaro.example/forum/"), QStringLiteral("  "));
    const QColor blue = link.palette().color(QPalette::WindowText);
    EXPECT_EQ(blue, QColor(Qt::blue));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    QTest::mousePress(&link, Qt::LeftButton);
    // While pressed the link takes the pressed colour, and on release it turns back to blue and
    // opens.
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0x80, 0x00, 0x80));
    QTest::mouseRelease(&link, Qt::LeftButton);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), blue);
    EXPECT_EQ(shell_.opened.back(), "https://www.zumaro.example/forum/");  // the URL is blank: the caption

    // A URL set directly is used by open_link in place of the caption.
    link.URL = QStringLiteral("mailto:support@zumaro.example");
    link.open_link();
    EXPECT_EQ(shell_.opened.back(), "mailto:support@zumaro.example");

    TUrlLabel blank(shell_, QString(), QString());
    blank.open_link();
    // With both texts empty nothing opens, so the count stays at three.
    EXPECT_EQ(shell_.opened.size(), 3u);

    // The first context action copies the link's target to the clipboard.
    link.actions().at(0)->trigger();
    EXPECT_EQ(link.actions().at(0)->text(), QStringLiteral("Copy"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://www.zumaro.example/forum/"));
}

}  // namespace
