#include "helpers/key_value_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>

namespace merova {

namespace {

Q_LOGGING_CATEGORY(lcStore, "merova.store", QtWarningMsg)

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner;

// The file's content when it holds a JSON object; nothing when it is missing, unreadable or anything
// else.
std::optional<nlohmann::ordered_json> readObject(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value
    // instead of throwing.
    auto parsed = nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    return parsed;
}

bool isOwnerOnly(const QString& path) {
    return (QFile::permissions(path) & ~(kOwnerFile | QFileDevice::ReadUser | QFileDevice::WriteUser)) == 0;
}

// Whether the files on disk already hold the values as a save would leave them.
bool filesInLine(const QDir& dir, const nlohmann::ordered_json& mainValues) {
    const QString mainPath = dir.filePath(KeyValueStore::fileName);
    const QString backupPath = dir.filePath(KeyValueStore::backupFileName);
    return isOwnerOnly(mainPath) && isOwnerOnly(backupPath) && readObject(backupPath) == mainValues;
}

// A zero-length file counts as a new store, so open() starts empty then without looking at the
// backup.
bool isMissingOrEmpty(const QString& path) {
    const QFileInfo info(path);
    return !info.exists() || (info.isFile() && info.size() == 0);
}

// Replaces the file in one step: until commit() the old content stays in place, so a crash
// mid-write leaves either the old or the new file, never a torn one.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "Cannot open" << path << "for writing:" << file.errorString();
        return false;
    }
    // Set before commit(), so the content is already restricted when it appears under its final
    // name. A failure is logged but does not stop the save.
    if (!file.setPermissions(kOwnerFile)) {
        qCWarning(lcStore) << "Cannot restrict the permissions of" << path;
    }
    // After a short write commit() is not reached, and QSaveFile drops its temporary file and
    // leaves the old one.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcStore) << "Cannot write" << path << ":" << file.errorString();
        return false;
    }
    return true;
}

// QSaveFile writes beside the file, under its name with a dot and six random letters appended, and
// leaves that temporary behind when the process dies before commit().
bool isSaveTemporaryOf(const QString& candidate, const QString& savedFileName) {
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    return candidate.startsWith(savedFileName) &&
           suffix.match(candidate.mid(savedFileName.size())).hasMatch();
}

// No save runs while the store opens, so every temporary of its files is a leftover of a save that
// was cut short.
void removeSaveTemporaries(const QDir& dir) {
    const QStringList savedFiles{KeyValueStore::fileName, KeyValueStore::backupFileName};
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const bool temporary = std::any_of(savedFiles.begin(), savedFiles.end(), [&](const QString& saved) {
            return isSaveTemporaryOf(name, saved);
        });
        if (temporary && !QFile::remove(dir.filePath(name))) {
            qCWarning(lcStore) << "Cannot remove the leftover" << name;
        }
    }
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const QString& folder) {
    if (!QDir().mkpath(folder)) {
        qCWarning(lcStore) << "Cannot create the store folder" << folder;
        return nullptr;
    }
    if (!QFile::setPermissions(folder, kOwnerFolder)) {
        qCWarning(lcStore) << "Cannot restrict the permissions of" << folder;
    }

    const QDir dir(folder);
    removeSaveTemporaries(dir);
    const QString mainPath = dir.filePath(fileName);
    std::optional<nlohmann::ordered_json> values;
    bool mainSound = false;
    if (isMissingOrEmpty(mainPath)) {
        values = nlohmann::ordered_json::object();
    } else {
        values = readObject(mainPath);
        mainSound = values.has_value();
        if (!values) {
            values = readObject(dir.filePath(backupFileName));
            if (values) {
                qCWarning(lcStore) << "The store file is damaged; restored it from the backup";
            } else {
                qCWarning(lcStore) << "The store file and its backup are damaged; starting empty";
                values = nlohmann::ordered_json::object();
            }
        }
    }

    std::unique_ptr<KeyValueStore> store(new KeyValueStore(folder, std::move(*values)));
    // Writes back restored or new content, brings the backup in line and tightens permissions of
    // files made by older versions.
    if (!mainSound || !filesInLine(dir, store->m_values)) {
        store->scheduleSave();
    }
    return store;
}

KeyValueStore::KeyValueStore(const QString& folder, nlohmann::ordered_json values)
    : m_folder(folder), m_values(std::move(values)) {
    m_saveTimer.setSingleShot(true);
    // With interval 0 the timer fires once control is back in the event loop, after the current
    // run of changes.
    m_saveTimer.setInterval(0);
    connect(&m_saveTimer, &QTimer::timeout, this, &KeyValueStore::save);
}

KeyValueStore::~KeyValueStore() {
    // The timer can no longer fire once the object is gone, so a pending change has to be written
    // here.
    flush();
}

std::optional<QString> KeyValueStore::getValue(const QString& key) const {
    const auto it = m_values.find(key.toStdString());
    // The type test must come before get_ref, which throws when the value is not a string.
    if (it == m_values.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get_ref<const std::string&>());
}

void KeyValueStore::saveValue(const QString& key, const std::optional<QString>& value) {
    // Replaces the value of a known key in its place, or appends a new key at the end of the
    // ordered object.
    m_values[key.toStdString()] =
        value ? nlohmann::ordered_json(value->toStdString()) : nlohmann::ordered_json();
    scheduleSave();
}

void KeyValueStore::deleteValue(const QString& key) {
    // Removing an unknown key erases 0 entries and causes no write.
    if (m_values.erase(key.toStdString()) > 0) {
        scheduleSave();
    }
}

void KeyValueStore::flush() {
    if (m_savePending) {
        m_saveTimer.stop();
        save();
    }
}

void KeyValueStore::holdSaves() {
    m_savesHeld = true;
    m_saveTimer.stop();
}

void KeyValueStore::releaseSaves() {
    m_savesHeld = false;
    if (m_savePending) {
        m_saveTimer.start();
    }
}

QString KeyValueStore::filePath() const {
    return QDir(m_folder).filePath(fileName);
}

QString KeyValueStore::backupFilePath() const {
    return QDir(m_folder).filePath(backupFileName);
}

void KeyValueStore::scheduleSave() {
    m_savePending = true;
    if (!m_savesHeld && !m_saveTimer.isActive()) {
        m_saveTimer.start();
    }
}

void KeyValueStore::save() {
    m_savePending = false;
    const QByteArray bytes = QByteArray::fromStdString(
        m_values.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    const bool mainWritten = writeFile(filePath(), bytes);
    const bool backupWritten = writeFile(backupFilePath(), bytes);
    emit saved(mainWritten && backupWritten);
}

} // namespace merova
