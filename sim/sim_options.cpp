/*
 * Turns the command line into one SimOptions value, or into an error text and no options.
 * parseSimOptions starts from the defaults and walks the arguments once from left to right, taking
 * a flag and its value together. Numbers go through boundedInt and the picture text through
 * pictureFormatOf, so a value is stored only after its check. The first bad argument ends the
 * walk.
 */
#include "sim/sim_options.h"

#include "sim/fault_injector.h"

#include <QDir>
#include <QStandardPaths>

#include <climits>

namespace merova::sim {
namespace {

// Both limits are themselves allowed. toInt gives 0 for text it cannot read, so ok has to be
// tested as well: with a low limit of 0, "abc" would otherwise pass as 0.
std::optional<int> boundedInt(const QString& text, int low, int high) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// "WIDTHxHEIGHT@RATE"; H.264 in 4:2:0 wants even sizes.
std::optional<PictureFormat> pictureFormatOf(const QString& text) {
    // split keeps empty parts, so "640x360@" still gives two and fails later, when boundedInt gets
    // the empty rate. "640x360" gives one part and is refused here.
    const QStringList sizeAndRate = text.split(QLatin1Char('@'));
    if (sizeAndRate.size() != 2)
        return std::nullopt;
    // The x is matched in lower case only: "640X360@15" stays in one piece and is refused.
    const QStringList size = sizeAndRate[0].split(QLatin1Char('x'));
    if (size.size() != 2)
        return std::nullopt;
    const auto width = boundedInt(size[0], 64, 3840);
    const auto height = boundedInt(size[1], 64, 2160);
    const auto rate = boundedInt(sizeAndRate[1], 1, 60);
    // The optionals are tested first because the remainders read through them. "641x360@15" is
    // within all three ranges but is refused, since 641 % 2 is 1.
    if (!width || !height || !rate || *width % 2 != 0 || *height % 2 != 0)
        return std::nullopt;
    return PictureFormat{*width, *height, *rate};
}

} // namespace

// The generic cache location does not depend on the application's name, so programs run by the
// same user get the same folder. This only builds the path and creates nothing.
QString defaultCacheDir() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("merova-sim"));
}

// The defaults and limits in this text are typed by hand, so a change to SimOptions or to a range
// in parseSimOptions has to be repeated here.
QString simUsage() {
    return QStringLiteral(
        "merova-sim: the local camera service for the Merova client (REST under /api/v1/ and HLS).\n"
        "\n"
        "  --host 127.0.0.1            the only address it listens on (loopback only)\n"
        "  --port N                    port; 0 picks a free one (default 0). The first line on stdout\n"
        "                              is \"listening on 127.0.0.1:<port>\" once the service answers\n"
        "  --seed DIR                  folder of accounts.json and catalog.json (default: the built-in "
        "seed)\n"
        "  --cache DIR                 folder of the ffmpeg-made segments (default: <user "
        "cache>/merova-sim)\n"
        "  --jwt-secret TEXT           token signing secret, at least 16 characters (default: random per "
        "start)\n"
        "  --token-lifetime SECONDS    lifetime of issued tokens (default 3600)\n"
        "  --cameras N                 add N generated cameras for large accounts (default 0)\n"
        "  --dvr-not-ready N           answer 404 to the first N requests of each DVR playlist (default 0)\n"
        "  --clip-ready-delay SECONDS  a new clip becomes ready after this long (default 10)\n"
        "  --picture WxH@FPS           the cameras' video format (default 640x360@15; 1920x1080@25 for\n"
        "                              full HD; even sizes from 64x64 to 3840x2160, 1 to 60 frames)\n"
        "  --fault ROUTE=KIND[:ARG]    inject a fault; repeatable. KIND: latency:MS, status:CODE,\n"
        "                              malformed:array|string|empty|types, drop (headers only),\n"
        "                              drop-mid (half the body). ROUTE: an operation name (login,\n"
        "                              getCategories, getStreams, ...), hls, clipFile, or *\n"
        "  --help                      this text\n"
        "\n"
        "Faults can also be changed while running: GET, POST (JSON {\"route\": R, \"fault\": "
        "\"KIND[:ARG]\"})\n"
        "and DELETE /admin/faults. GET /admin/requests lists every request answered (\"METHOD /path\"),\n"
        "DELETE /admin/requests empties the list. Days and clip times are in the machine's local time "
        "zone.\n");
}

// A flag given twice keeps its last value, except --fault, which collects them all. error is
// written without a null check, so the caller must pass a real string.
std::optional<SimOptions> parseSimOptions(const QStringList& arguments, QString* error) {
    SimOptions options;
    // The macro has to expand to a plain string literal, because QStringLiteral works on the
    // literal itself.
    options.seedDir = QStringLiteral(MEROVA_SIM_SEED_DIR);
    options.cacheDir = defaultCacheDir();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& flag = arguments[i];
        // Help takes no value, so it is handled before the value check. The walk goes on after it:
        // "--help --port x" still ends in an error.
        if (flag == QLatin1String("--help") || flag == QLatin1String("-h")) {
            options.showHelp = true;
            continue;
        }
        // Each flag from here on needs a value, so the last argument cannot stand alone. Its name
        // is not looked up yet; the leading dashes alone choose the message.
        if (i + 1 >= arguments.size()) {
            *error = flag.startsWith(QLatin1String("--")) ? QStringLiteral("%1 needs a value").arg(flag)
                                                          : QStringLiteral("unknown argument %1").arg(flag);
            return std::nullopt;
        }
        // This steps onto the value, and the loop's own step then lands on the next flag.
        const QString value = arguments[++i];
        // Captures this round's flag and value and fills in *error itself, so the branches below
        // only have to return.
        auto number = [&](int low, int high) -> std::optional<int> {
            auto parsed = boundedInt(value, low, high);
            if (!parsed)
                *error = QStringLiteral("%1: expected a number from %2 to %3").arg(flag).arg(low).arg(high);
            return parsed;
        };
        std::optional<int> parsed;
        if (flag == QLatin1String("--host")) {
            if (value != QLatin1String("127.0.0.1")) {
                *error = QStringLiteral("--host: the service listens on 127.0.0.1 only");
                return std::nullopt;
            }
        } else if (flag == QLatin1String("--port")) {
            // The condition tests whether there is a number, not whether it is nonzero, so "--port
            // 0" is accepted.
            if (!(parsed = number(0, 65535)))
                return std::nullopt;
            // The cast loses nothing, since 65535 is the largest quint16.
            options.port = static_cast<quint16>(*parsed);
        } else if (flag == QLatin1String("--seed")) {
            options.seedDir = value;
        } else if (flag == QLatin1String("--cache")) {
            options.cacheDir = value;
        } else if (flag == QLatin1String("--jwt-secret")) {
            // The length is in UTF-16 units, not in the bytes stored: sixteen "é" pass and become
            // 32 bytes.
            if (value.size() < 16) {
                *error = QStringLiteral("--jwt-secret: at least 16 characters");
                return std::nullopt;
            }
            options.jwtSecret = value.toUtf8();
        } else if (flag == QLatin1String("--token-lifetime")) {
            if (!(parsed = number(1, INT_MAX)))
                return std::nullopt;
            options.tokenLifetimeSeconds = *parsed;
        } else if (flag == QLatin1String("--cameras")) {
            if (!(parsed = number(0, 100000)))
                return std::nullopt;
            options.generatedCameras = *parsed;
        } else if (flag == QLatin1String("--dvr-not-ready")) {
            if (!(parsed = number(0, 1000)))
                return std::nullopt;
            options.dvrNotReadyCount = *parsed;
        } else if (flag == QLatin1String("--clip-ready-delay")) {
            if (!(parsed = number(0, 86400)))
                return std::nullopt;
            options.clipReadyDelaySeconds = *parsed;
        } else if (flag == QLatin1String("--picture")) {
            const auto format = pictureFormatOf(value);
            if (!format) {
                *error =
                    QStringLiteral("--picture %1: expected WIDTHxHEIGHT@RATE, such as 1920x1080@25, even "
                                   "sizes from 64x64 to 3840x2160 and 1 to 60 frames a second")
                        .arg(value);
                return std::nullopt;
            }
            options.picture = *format;
        } else if (flag == QLatin1String("--fault")) {
            // The temporary injector serves only to check the text and is dropped at once. The
            // text itself is kept, for the service to apply when it starts.
            if (!FaultInjector().add(value)) {
                *error = QStringLiteral("--fault %1: expected ROUTE=KIND[:ARG] (see --help)").arg(value);
                return std::nullopt;
            }
            options.faults.append(value);
        } else {
            *error = QStringLiteral("unknown argument %1").arg(flag);
            return std::nullopt;
        }
    }
    return options;
}

} // namespace merova::sim
