// The window's size: the layout of main_window_layout.cpp is the smallest the
// window gets; a larger window gives the extra room to the track list, and the
// controls around the list keep their places relative to its edges. Size,
// place and maximised state are kept in the settings between runs.
#include <QCheckBox>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "app/main_window.h"

namespace {

// Beside the recent playlists of the "History" menu.
constexpr std::string_view window_key = "Zumaro\\Trackferry\\Window";

std::optional<int> stored_number(const seams::SettingsStore& settings, std::string_view name) {
    const std::optional<std::string> text = settings.value(window_key, name);
    if (!text) return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), number);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return number;
}

}  // namespace

void TForm1::note_minimum_layout(QWidget* client) {
    using enum Follow;
    // The banner and the toolbar stretch across; the list takes all extra room;
    // what stands below the list moves down with its bottom edge, and what
    // stands at its right edge moves across with it.
    const struct {
        const char* name;
        Follow across;
        Follow down;
    } rules[] = {
        {"Image1", Stretch, Stay},      {"Panel2", Stretch, Stay}, {"ProgressBar1", Move, Stay},
        {"ListBox1", Stretch, Stretch}, {"Label2", Stay, Move},    {"CheckBox2", Move, Move},
        {"Panel1", Move, Move},         {"Button7", Stay, Move},   {"Button11", Stay, Move},
        {"Button12", Stay, Move},       {"Button13", Stay, Move},  {"Button14", Stay, Move},
        {"Label16", Stay, Move},        {"cbb1", Stay, Move},      {"Label20", Stay, Move},
    };
    minimum_client_size_ = client->minimumSize();
    for (const auto& rule : rules) {
        auto* control = client->findChild<QWidget*>(QString::fromUtf8(rule.name), Qt::FindDirectChildrenOnly);
        growing_controls_.push_back({control, control->geometry(), rule.across, rule.down});
    }
}

void TForm1::follow_window_size() {
    const QSize extra = centralWidget()->size() - minimum_client_size_;
    const int across = std::max(0, extra.width());
    const int down = std::max(0, extra.height());
    for (const GrowingControl& grow : growing_controls_) {
        const QRect& at = grow.minimum;
        const QPoint place(grow.across == Follow::Move ? at.left() + across : at.left(),
                           grow.down == Follow::Move ? at.top() + down : at.top());
        if (grow.across != Follow::Stretch && grow.down != Follow::Stretch) {
            // Labels size themselves to their texts: only their place follows.
            grow.control->move(place);
            continue;
        }
        grow.control->setGeometry(place.x(), place.y(),
                                  grow.across == Follow::Stretch ? at.width() + across : at.width(),
                                  grow.down == Follow::Stretch ? at.height() + down : at.height());
    }
    arrange_toolbar();
}

void TForm1::fit_captions() {
    // The toolbar buttons share the window's width: it grows to their captions.
    centralWidget()->setMinimumWidth(std::max(minimum_client_size_.width(), toolbar_width_wanted()));
    resize(size().expandedTo(minimumSizeHint()));
    // "Stay on top" widens to the left of the list's right edge.
    for (GrowingControl& grow : growing_controls_) {
        if (grow.control != CheckBox2) continue;
        grow.minimum.setLeft(grow.minimum.right() + 1 -
                             std::max(grow.minimum.width(), CheckBox2->sizeHint().width()));
        CheckBox2->setGeometry(grow.minimum);
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    follow_window_size();
}

void TForm1::restore_window_geometry() {
    const seams::SettingsStore& settings = environment_.settings;
    const auto left = stored_number(settings, "Left");
    const auto top = stored_number(settings, "Top");
    const auto width = stored_number(settings, "Width");
    const auto height = stored_number(settings, "Height");
    if (!left || !top || !width || !height)
        return;  // first run: the smallest window where the desktop puts it
    const QSize size = QSize(*width, *height).expandedTo(minimumSizeHint());
    QPoint place(*left, *top);
    // A screen unplugged since (or a changed arrangement) would leave the
    // window where nobody can reach it: it opens centred instead.
    if (QGuiApplication::screenAt(place) == nullptr) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            place = screen->availableGeometry().center() - QRect(QPoint(), size).center();
    }
    setGeometry(QRect(place, size));
    if (stored_number(settings, "Maximized") == 1) setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm1::save_window_geometry() const {
    // A maximised window keeps the place and size it returns to.
    const QRect normal = isMaximized() ? normalGeometry() : geometry();
    const std::pair<std::string_view, int> values[] = {{"Left", normal.left()},
                                                       {"Top", normal.top()},
                                                       {"Width", normal.width()},
                                                       {"Height", normal.height()},
                                                       {"Maximized", isMaximized() ? 1 : 0}};
    for (const auto& [name, value] : values)
        environment_.settings.set_value(window_key, name, std::to_string(value));
}
