#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace merova {

// A map from text keys to texts, kept in memory and saved as one JSON object to a file with a
// backup copy beside it. Changes made in one turn of the event loop are saved together on a later
// turn; each file is replaced atomically and readable by its owner only. Failed writes are logged,
// never reported to the caller: the map in memory stays authoritative for the run. Saves can be
// held back for a while (start-up, before the first frame); a flush still writes at once.
class KeyValueStore final : public QObject {
    Q_OBJECT
public:
    static inline const QString fileName = QStringLiteral("merova_store.json");
    static inline const QString backupFileName = QStringLiteral("merova_store.backup.json");

    // Opens the store in the folder, creating the folder (owner-only). A main file that is not a JSON
    // object is replaced by the backup's content, or by an empty map when the backup is no better.
    // Files that are missing, out of line with each other or readable by others are written back on a
    // later turn; files in order are not touched. Temporaries that saves cut short left beside the
    // files are removed. Nothing when the folder cannot be created.
    static std::unique_ptr<KeyValueStore> open(const QString& folder);
    ~KeyValueStore() override;

    // A key that holds JSON null, or anything but a text, reads as absent.
    std::optional<QString> getValue(const QString& key) const;
    // An absent value is kept as JSON null.
    void saveValue(const QString& key, const std::optional<QString>& value);
    void deleteValue(const QString& key);

    // Saves pending changes now instead of on the next turn of the event loop, held or not.
    void flush();

    // While held, changes wait in memory; releasing saves what waited on the next turn.
    void holdSaves();
    void releaseSaves();

    QString filePath() const;
    QString backupFilePath() const;

signals:
    // After every save, with whether both files were written.
    void saved(bool ok);

private:
    KeyValueStore(const QString& folder, nlohmann::ordered_json values);
    void scheduleSave();
    void save();

    QString m_folder;
    nlohmann::ordered_json m_values;
    QTimer m_saveTimer;
    bool m_savesHeld = false;
    bool m_savePending = false;
};

} // namespace merova
