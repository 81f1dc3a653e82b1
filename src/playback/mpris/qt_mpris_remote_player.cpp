// The remote player over MPRIS2: org.mpris.MediaPlayer2.* names on the bus,
// their Player interface for status and control, and the TrackList interface
// for the playlist. Whatever a player answers is checked before use: a
// missing or mistyped value counts as absent.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "playback/mpris/session_remote_player.h"
#include "playback/player_choice.h"

namespace playback {
namespace {

// Each MPRIS player owns a bus name beginning with this prefix; status() strips it to report the
// player's own part.
const QString player_prefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString object_path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString root_interface = QStringLiteral("org.mpris.MediaPlayer2");
const QString player_interface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString track_list_interface = QStringLiteral("org.mpris.MediaPlayer2.TrackList");
const QString properties_interface = QStringLiteral("org.freedesktop.DBus.Properties");

// A player that does not answer within this time counts as gone, so the
// status display cannot freeze the window.
constexpr int answer_timeout_ms = 1000;
// Reading a long playlist may take the player longer.
constexpr int track_list_timeout_ms = 10000;
constexpr double volume_step = 0.05;  // of the player's full volume, 1.0

using TrackMetadata = QList<QVariantMap>;

// Builds the QString from the bytes and their count, read as UTF-8.
QString qt_text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// D-Bus wraps variants and containers; this unwraps one level of each.
QVariant plain(const QVariant& value) {
    // The recursion unwraps variants nested in variants down to the innermost value.
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(qvariant_cast<QDBusVariant>(value).variant());
    return value;
}

QVariantMap as_map(const QVariant& value) {
    const QVariant inner = plain(value);
    // A dictionary that arrives still marshalled is converted only when its signature is string to
    // variant; any other shape gives an empty map.
    if (inner.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = qvariant_cast<QDBusArgument>(inner);
        if (argument.currentSignature() == QLatin1String("a{sv}")) return qdbus_cast<QVariantMap>(argument);
        return {};
    }
    // An already converted map is taken as it is; any other type gives an empty map, in which
    // every lookup finds nothing.
    if (inner.userType() == QMetaType::QVariantMap) return inner.toMap();
    return {};
}

std::optional<std::int64_t> as_integer(const QVariant& value) {
    const QVariant inner = plain(value);
    // Only integer and floating types count; a string of digits or a boolean gives nothing.
    switch (inner.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return inner.toLongLong();
    case QMetaType::ULongLong:
        // Unsigned values above INT64_MAX are capped there instead of wrapping to negative
        // numbers.
        return static_cast<std::int64_t>(std::min<qulonglong>(inner.toULongLong(), INT64_MAX));
    case QMetaType::Double: {
        const double number = inner.toDouble();
        // Bounds just inside the int64 range keep the conversion defined; the cast then drops any
        // fraction toward zero.
        if (!(number > -9.2e18 && number < 9.2e18)) return std::nullopt;  // also refuses NaN
        return static_cast<std::int64_t>(number);
    }
    default:
        return std::nullopt;
    }
}

std::int64_t microseconds_to_ms(std::int64_t microseconds) {
    // Rounds to the nearest millisecond: 1 499 microseconds give 1, 1 500 give 2, and zero or
    // negative gives 0.
    return microseconds <= 0 ? 0 : (microseconds + 500) / 1000;
}

// A bit rate the player puts in its metadata; no key for it is standard, so
// any key named "...bitrate" counts. Large values are bits per second, small
// ones kilobits: no audio stream has 20 000 kbit/s.
std::int32_t bitrate_kbps(const QVariantMap& metadata) {
    for (auto it = metadata.begin(); it != metadata.end(); ++it) {
        // Keys are visited in the map's key order, and the first matching key that holds a
        // positive integer wins.
        if (!it.key().endsWith(QLatin1String("bitrate"), Qt::CaseInsensitive)) continue;
        const auto value = as_integer(it.value());
        if (!value || *value <= 0) continue;
        // For example 320000 gives 320, while 192 stays 192.
        const std::int64_t kbps = *value >= 20000 ? *value / 1000 : *value;
        return static_cast<std::int32_t>(std::min<std::int64_t>(kbps, INT32_MAX));
    }
    return 0;
}

// The console front end has no Qt application of its own; D-Bus needs one.
std::unique_ptr<QCoreApplication> application_if_missing() {
    if (QCoreApplication::instance() != nullptr) return nullptr;
    // Static because the application keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "trackferry";
    static char* argv[] = {name, nullptr};
    // The player owns this application for its life; when one already exists nothing is made and
    // the pointer stays null.
    return std::make_unique<QCoreApplication>(argc, argv);
}

QString next_connection_name() {
    // Each player gets its own connection name, so destroying one disconnects only its own link to
    // the bus.
    static std::atomic<int> counter{0};
    return QStringLiteral("trackferry-remote-player-%1").arg(++counter);
}

class MprisRemotePlayer : public seams::RemotePlayer {
public:
    // Members are built in declaration order, so the application exists before the bus connection
    // is made.
    explicit MprisRemotePlayer(const std::optional<std::string>& bus_address)
        : application_(application_if_missing()),
          connection_name_(next_connection_name()),
          bus_(bus_address ? QDBusConnection::connectToBus(qt_text(*bus_address), connection_name_)
                           : QDBusConnection::connectToBus(QDBusConnection::SessionBus, connection_name_)) {}
    ~MprisRemotePlayer() override {
        // The settling round trip runs before disconnecting, while the connection still exists.
        settle();
        QDBusConnection::disconnectFromBus(connection_name_);
    }
    MprisRemotePlayer(const MprisRemotePlayer&) = delete;
    MprisRemotePlayer& operator=(const MprisRemotePlayer&) = delete;

    // Each query lists the bus names anew, so a player that started or quit since the last call is
    // noticed.
    bool present() override { return chosen_player().has_value(); }

    std::optional<seams::RemoteStatus> status() override {
        const auto name = chosen_player();
        if (!name) return std::nullopt;
        // One GetAll call fetches every Player property in a single round trip.
        const QDBusMessage reply = call(*name, properties_interface, QStringLiteral("GetAll"), {player_interface});
        // An error reply, a timeout or an empty answer all read as no status.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
        const QVariantMap properties = as_map(reply.arguments().constFirst());
        const QVariantMap metadata = as_map(properties.value(QStringLiteral("Metadata")));

        seams::RemoteStatus status;
        status.player = name->mid(player_prefix.size()).toStdString();
        status.playback_status = plain(properties.value(QStringLiteral("PlaybackStatus"))).toString().toStdString();
        // A missing or non-numeric position or length counts as 0 ms.
        status.position_ms = microseconds_to_ms(as_integer(properties.value(QStringLiteral("Position"))).value_or(0));
        status.length_ms = microseconds_to_ms(as_integer(metadata.value(QStringLiteral("mpris:length"))).value_or(0));
        status.bitrate_kbps = bitrate_kbps(metadata);
        status.address = plain(metadata.value(QStringLiteral("xesam:url"))).toString().toStdString();
        return status;
    }

    seams::RemoteOutcome stop() override { return command(player_interface, QStringLiteral("Stop"), {}); }

    seams::RemoteOutcome seek(std::int64_t offset_ms) override {
        // Seek takes a relative offset in microseconds, so 5000 ms becomes 5 000 000.
        return command(player_interface, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(offset_ms * 1000))});
    }

    seams::RemoteOutcome change_volume(int steps) override {
        const auto name = chosen_player();
        if (!name) return no_player();
        // The current volume is read first, since the change is made relative to it.
        const QDBusMessage reply = call(*name, properties_interface, QStringLiteral("Get"),
                                        {player_interface, QStringLiteral("Volume")});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return failure(reply);
        const QVariant current = plain(reply.arguments().constFirst());
        // The volume must arrive as a double; an integer or a missing value is refused.
        if (current.userType() != QMetaType::Double) return {"the player gives no volume"};
        const double volume = std::clamp(current.toDouble() + steps * volume_step, 0.0, 1.0);
        return outcome(call(*name, properties_interface, QStringLiteral("Set"),
                            {player_interface, QStringLiteral("Volume"), QVariant::fromValue(QDBusVariant(volume))}));
    }

    seams::RemoteOutcome quit() override { return command(root_interface, QStringLiteral("Quit"), {}); }

    std::vector<std::string> track_addresses() override {
        // Some players report no track list although they keep one, so the
        // interface is asked rather than the flag that announces it.
        const auto name = chosen_player();
        if (!name) return {};
        // Tracks must come as an array of object paths; any other answer ends with no addresses.
        const QDBusMessage tracks_reply = call(*name, properties_interface, QStringLiteral("Get"),
                                               {track_list_interface, QStringLiteral("Tracks")});
        if (tracks_reply.type() != QDBusMessage::ReplyMessage || tracks_reply.arguments().isEmpty()) return {};
        const QVariant tracks_value = plain(tracks_reply.arguments().constFirst());
        if (tracks_value.userType() != qMetaTypeId<QDBusArgument>()) return {};
        const auto tracks_argument = qvariant_cast<QDBusArgument>(tracks_value);
        if (tracks_argument.currentSignature() != QLatin1String("ao")) return {};
        const auto tracks = qdbus_cast<QList<QDBusObjectPath>>(tracks_argument);
        // An empty list skips the second call.
        if (tracks.isEmpty()) return {};

        const QDBusMessage metadata_reply =
            call(*name, track_list_interface, QStringLiteral("GetTracksMetadata"),
                 {QVariant::fromValue(tracks)}, track_list_timeout_ms);
        if (metadata_reply.type() != QDBusMessage::ReplyMessage || metadata_reply.arguments().isEmpty()) return {};
        const QVariant metadata_value = metadata_reply.arguments().constFirst();
        if (metadata_value.userType() != qMetaTypeId<QDBusArgument>()) return {};
        const auto metadata_argument = qvariant_cast<QDBusArgument>(metadata_value);
        if (metadata_argument.currentSignature() != QLatin1String("aa{sv}")) return {};
        const auto metadata = qdbus_cast<TrackMetadata>(metadata_argument);

        // The answer need not keep the order asked for: each entry names its track.
        QHash<QString, QString> address_of;
        // Entries without an object-path id or a string url are skipped; when two entries share an
        // id, insert keeps the later one.
        for (const QVariantMap& track : metadata) {
            const QVariant id = plain(track.value(QStringLiteral("mpris:trackid")));
            const QVariant url = plain(track.value(QStringLiteral("xesam:url")));
            if (id.userType() == qMetaTypeId<QDBusObjectPath>() && url.userType() == QMetaType::QString)
                address_of.insert(qvariant_cast<QDBusObjectPath>(id).path(), url.toString());
        }
        std::vector<std::string> addresses;
        // Walking the list that was asked for keeps the player's track order; tracks without
        // usable metadata are left out.
        for (const QDBusObjectPath& track : tracks) {
            const auto found = address_of.constFind(track.path());
            if (found != address_of.constEnd()) addresses.push_back(found->toUtf8().toStdString());
        }
        return addresses;
    }

private:
    QDBusMessage call(const QString& destination, const QString& interface, const QString& method,
                      const QList<QVariant>& arguments, int timeout_ms = answer_timeout_ms) {
        QDBusMessage message = QDBusMessage::createMethodCall(destination, object_path, interface, method);
        message.setArguments(arguments);
        // Blocks the calling thread until the answer, an error or the timeout, whichever comes
        // first.
        return bus_.call(message, QDBus::Block, timeout_ms);
    }

    // Qt finishes a refused call on its D-Bus thread after the waiting caller
    // has gone on; a program that ends right then tears Qt down under that
    // thread, which then warns on the console. The bus answers calls in
    // order, so one more round trip lets the refused call finish first.
    void settle() {
        // With no connection there is no call in flight to wait for.
        if (!bus_.isConnected()) return;
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        // The answer is not inspected; only waiting for it matters.
        bus_.call(ping, QDBus::Block, answer_timeout_ms);
    }

    // The player followed: the one playing, else the first by name.
    std::optional<QString> chosen_player() {
        if (!bus_.isConnected()) return std::nullopt;
        QDBusMessage list = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListNames"));
        const QDBusMessage reply = bus_.call(list, QDBus::Block, answer_timeout_ms);
        // A failed listing counts the same as no players.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
        QStringList names;
        for (const QString& name : reply.arguments().constFirst().toStringList())
            if (name.startsWith(player_prefix)) names << name;
        if (names.isEmpty()) return std::nullopt;
        std::vector<RunningPlayer> players;
        for (const QString& name : names) {
            std::string status;
            // With only one name no status is asked for, saving a round trip on every call;
            // choose_player then gets an empty status.
            if (names.size() > 1) {
                const QDBusMessage answer = call(name, properties_interface, QStringLiteral("Get"),
                                                 {player_interface, QStringLiteral("PlaybackStatus")});
                // A player that does not answer keeps an empty status rather than being dropped.
                if (answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty())
                    status = plain(answer.arguments().constFirst()).toString().toStdString();
            }
            players.push_back({name.toStdString(), status});
        }
        const auto chosen = choose_player(players);
        if (!chosen) return std::nullopt;
        // The index refers to players, which was built in the same order as names, so it maps back
        // to the bus name.
        return names.at(static_cast<qsizetype>(*chosen));
    }

    seams::RemoteOutcome command(const QString& interface, const QString& method, const QList<QVariant>& arguments) {
        const auto name = chosen_player();
        if (!name) return no_player();
        // Finding the player and calling it are two round trips, each with its own timeout.
        return outcome(call(*name, interface, method, arguments));
    }

    static seams::RemoteOutcome no_player() { return {"no media player is running"}; }
    static seams::RemoteOutcome failure(const QDBusMessage& reply) {
        // Prefers the readable message, then the error name, then a fixed text when the reply
        // carries neither.
        const QString message = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        return {message.isEmpty() ? std::string("the player did not answer") : message.toStdString()};
    }
    static seams::RemoteOutcome outcome(const QDBusMessage& reply) {
        // Only a method reply counts as success, reported as the empty outcome.
        return reply.type() == QDBusMessage::ReplyMessage ? seams::RemoteOutcome{} : failure(reply);
    }

    // Declared first so it is destroyed last, after the bus connection.
    std::unique_ptr<QCoreApplication> application_;
    QString connection_name_;
    QDBusConnection bus_;
};

}  // namespace

std::unique_ptr<seams::RemotePlayer> connect_remote_player(const std::optional<std::string>& bus_address) {
    // Each call makes a new connection under a fresh name, even to the same bus.
    return std::make_unique<MprisRemotePlayer>(bus_address);
}

}  // namespace playback
