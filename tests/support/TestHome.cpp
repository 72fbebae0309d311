#include "support/TestHome.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <clocale>

void UseMemoryForTemporaryFiles()
{
    constexpr qint64 kRoomNeeded = qint64(1) << 30;
    const QString shm = QStringLiteral("/dev/shm");
    if (!qEnvironmentVariableIsEmpty("TMPDIR") || !QFileInfo(shm).isWritable())
        return;
    const QStorageInfo storage(shm);
    if (storage.fileSystemType() == "tmpfs" && storage.bytesAvailable() >= kRoomNeeded)
        qputenv("TMPDIR", shm.toUtf8());
}

void UseTestHome(const QTemporaryDir& home)
{
    const QByteArray root = home.path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setlocale(LC_ALL, "C.UTF-8");
}

void KeepPrintersAway(const QTemporaryDir& home)
{
    const QByteArray root = home.path().toUtf8();
    qputenv("CUPS_SERVER", root + "/no-print-server");
    qputenv("CUPS_SERVERROOT", root + "/no-print-settings");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + root + "/no-system-bus");
}

void NameTestApplication()
{
    QCoreApplication::setOrganizationName("DaVavo");
    QCoreApplication::setApplicationName("VodiTest");
}
