#include "framework/ui/PlatformPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>

namespace fw {
namespace {

// Where Qt looks for platform plugins: QT_QPA_PLATFORM_PLUGIN_PATH, then
// "platforms" under each library path (QT_PLUGIN_PATH and its own).
QStringList platformFolders() {
    QStringList folders;
    const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!own.isEmpty())
        folders << own;
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    return folders;
}

// The platform names the plugin file at `path` offers; none for a file that
// is not a platform plugin.
std::vector<std::string> platformsOf(const QString& path) {
    std::vector<std::string> names;
    const QJsonObject meta = QPluginLoader(path).metaData();
    if (!meta.value(QStringLiteral("IID")).toString().contains(QStringLiteral("QPlatformIntegration")))
        return names;
    for (const QJsonValue key :
         meta.value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("Keys")).toArray())
        names.push_back(key.toString().toLower().toStdString());
    return names;
}

bool offers(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

bool QtHasPlatform(const std::string& name) {
    // A name that is no plain file name is only looked for among them all.
    if (name.find('/') == std::string::npos) {
        const QString file = QStringLiteral("libq") + QString::fromStdString(name) + QStringLiteral(".so");
        for (const QString& folder : platformFolders()) {
            const QDir dir(folder);
            if (dir.exists(file) && offers(platformsOf(dir.filePath(file)), name))
                return true;
        }
    }
    return offers(InstalledQtPlatforms(), name);
}

std::vector<std::string> InstalledQtPlatforms() {
    std::vector<std::string> names;
    for (const QString& folder : platformFolders()) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files))
            for (std::string& name : platformsOf(dir.filePath(file)))
                if (!offers(names, name))
                    names.push_back(std::move(name));
    }
    return names;
}

} // namespace fw
