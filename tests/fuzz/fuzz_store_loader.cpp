// The store's loader, on a main file and a backup made of the input (cut at its first NUL byte).
#include "fuzz_support.h"

#include "helpers/key_value_store.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    merova::fuzz::require(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

// The object the bytes hold, when it is no deeper than the store reads (nesting beyond 32 levels makes
// a file damaged); null otherwise.
nlohmann::ordered_json objectOf(const QByteArray& bytes) {
    bool tooDeep = false;
    auto json = nlohmann::ordered_json::parse(
        bytes.begin(), bytes.end(),
        [&tooDeep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            tooDeep = tooDeep || depth > 32;
            return !tooDeep;
        },
        false);
    if (tooDeep || !json.is_object())
        return nlohmann::ordered_json();
    return json;
}

// What the store must hold after opening: the main file's object; the backup's when the main file is
// there but no object; empty when neither is one.
nlohmann::ordered_json expectedValues(const QByteArray& main, const QByteArray& backup, bool hasBackup) {
    if (main.isEmpty())
        return nlohmann::ordered_json::object();
    if (auto values = objectOf(main); values.is_object())
        return values;
    if (auto values = objectOf(backup); hasBackup && values.is_object())
        return values;
    return nlohmann::ordered_json::object();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    merova::fuzz::ensureApplication();
    merova::fuzz::workFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace merova;
    const QByteArray input = fuzz::bytesOf(data, size);
    const qsizetype cut = input.indexOf('\0');
    const QByteArray main = cut < 0 ? input : input.left(cut);
    const QByteArray backup = cut < 0 ? QByteArray() : input.mid(cut + 1);

    QDir dir(fuzz::workFolder());
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(name);
    writeFile(dir.filePath(KeyValueStore::fileName), main);
    if (cut >= 0)
        writeFile(dir.filePath(KeyValueStore::backupFileName), backup);

    const nlohmann::ordered_json expected = expectedValues(main, backup, cut >= 0);
    {
        const auto store = KeyValueStore::open(dir.path());
        fuzz::require(store != nullptr);
        for (const auto& [key, value] : expected.items()) {
            const auto read = store->getValue(QString::fromStdString(key));
            fuzz::require(value.is_string() ? read == QString::fromStdString(value.get<std::string>())
                                            : !read);
        }
        store->saveValue(QStringLiteral("fuzz-check"), QString::fromUtf8(main.left(64)));
    }
    // Both files now hold the same object, and a value saved before reads back after a new opening.
    QFile mainFile(dir.filePath(KeyValueStore::fileName));
    QFile backupFile(dir.filePath(KeyValueStore::backupFileName));
    fuzz::require(mainFile.open(QIODevice::ReadOnly) && backupFile.open(QIODevice::ReadOnly));
    const QByteArray saved = mainFile.readAll();
    fuzz::require(saved == backupFile.readAll() && objectOf(saved).is_object());
    const auto reopened = KeyValueStore::open(dir.path());
    fuzz::require(reopened->getValue(QStringLiteral("fuzz-check")) == QString::fromUtf8(main.left(64)));
    return 0;
}
