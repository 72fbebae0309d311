// Kills the program with SIGKILL at random points of each of its write paths
// and checks what it leaves: the files open with their password and hold all
// of their old data or all of their new data, and an uninterrupted run after
// the kill copes with whatever was left. Not part of the tests.
//
//   CrashHarness [--kills N] [--paths backup,medium,...] [--dir FOLDER] [--seed S]
//
// Each kill runs in a folder copied from a template made once per path; the
// write runs in a child process (this program started with --child) that is
// killed after a random delay within the time an uninterrupted run took from
// its first change to a file of the folder to its end. The clock starts at
// that first change (seen through inotify), so the kills land while writing.
#include "crash/HarnessApp.h"
#include "crash/WritePaths.h"

#include "common/QkLogTask.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
struct Options
{
    int nKills = 20;
    QStringList paths;
    QString strDir;
    quint32 nSeed = 0;
};

Options parse(const QStringList& args)
{
    Options o;
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--kills"))
            o.nKills = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--paths"))
            o.paths = args[i + 1].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--dir"))
            o.strDir = args[i + 1];
        else if (args[i] == QLatin1String("--seed"))
            o.nSeed = args[i + 1].toUInt();
    }
    if (o.paths.isEmpty())
        for (const WritePath& p : WritePaths())
            o.paths.append(QLatin1String(p.name));
    return o;
}

void copyFolder(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (info.isDir())
            copyFolder(info.filePath(), to + QLatin1Char('/') + info.fileName());
        else
            QFile::copy(info.filePath(), to + QLatin1Char('/') + info.fileName());
    }
}

// The file a child makes in its folder just before the write starts.
constexpr const char* kStartMark = ".harness-start";

// A child run of one write path; its standard output is a pipe on which it
// writes one byte just before the write starts. Every folder under the run's
// folder is watched from before the start, so the first change the child
// makes after its start mark is seen.
struct Child
{
    pid_t pid = -1;
    int fdStarted = -1;
    int fdWatch = -1;

    Child(const char* path, const QString& folder)
    {
        fdWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        watch(folder);
        QDirIterator dirs(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dirs.hasNext())
            watch(dirs.next());
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            const QByteArray dir = QFile::encodeName(folder);
            ::execl("/proc/self/exe", "CrashHarness", "--child", path, dir.constData(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        fdStarted = fds[0];
    }
    ~Child()
    {
        ::close(fdStarted);
        ::close(fdWatch);
    }
    // Waits until the write starts; false when the child ended before.
    bool waitStarted()
    {
        char c = 0;
        return ::read(fdStarted, &c, 1) == 1;
    }
    // Waits for the first change to the folder; false when the child ended
    // without one.
    bool waitFirstChange()
    {
        pollfd fd{fdWatch, POLLIN, 0};
        for (;;) {
            if (::poll(&fd, 1, 1) > 0 && readChanges())
                return true;
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                m_status = status;
                return false;
            }
        }
    }
    // Waits for the child; true when it ended by itself with success.
    bool reap()
    {
        int status = m_status;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    void watch(const QString& dir)
    {
        ::inotify_add_watch(fdWatch, QFile::encodeName(dir).constData(),
                            IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_ATTRIB);
    }
    // True when a change came after the child's start mark; the changes up to
    // the mark are its login's.
    bool readChanges()
    {
        alignas(inotify_event) char buf[4096];
        bool any = false;
        for (ssize_t n; (n = ::read(fdWatch, buf, sizeof buf)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buf + at);
                if (m_bMarked)
                    any = true;
                else if (event->len && QLatin1String(event->name) == QLatin1String(kStartMark))
                    m_bMarked = true;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return any;
    }
    bool m_bMarked = false;
    int m_status = 0;
};

QRandomGenerator& killDelays()
{
    static QRandomGenerator generator(QRandomGenerator::system()->generate());
    return generator;
}

struct Counts
{
    int nKilled = 0;   // killed while writing
    int nFinished = 0; // ended before the kill came
    int nNoWrite = 0;  // ended without changing a file
    int nFailed = 0;   // a check failed
};

// Runs the path to its end; true when it succeeded.
bool runToEnd(const WritePath& path, const QString& folder)
{
    Child child(path.name, folder);
    return child.reap();
}

// Kills one run at a random point of its write, checks, runs again and
// checks again, even after a failed check: the next run must cope.
void killOnce(HarnessApp& app, const WritePath& path, const QString& folder, qint64 nSpanUs, Counts& counts)
{
    Child child(path.name, folder);
    qint64 delay = -1;
    if (!child.waitStarted() || !child.waitFirstChange()) {
        ++counts.nNoWrite;
    } else {
        delay = killDelays().bounded(nSpanUs + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        int status = 0;
        if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
            ++counts.nFinished;
        } else {
            ::kill(child.pid, SIGKILL);
            ++counts.nKilled;
        }
    }
    child.reap();
    QString error = path.check(app, folder, false);
    const QString after =
        runToEnd(path, folder) ? path.check(app, folder, true) : QStringLiteral("the next run failed");
    if (!after.isEmpty())
        error = error.isEmpty() ? after : error + QStringLiteral("; then ") + after;
    if (!error.isEmpty()) {
        ++counts.nFailed;
        std::fprintf(stderr, "  %s after %lld us: %s\n", path.name, qlonglong(delay), qPrintable(error));
    }
}

// The time an uninterrupted run takes from its first change to a file to its
// end, in microseconds; -1 when it fails or changes nothing.
qint64 writeSpan(const WritePath& path, const QString& folder)
{
    Child child(path.name, folder);
    if (!child.waitStarted() || !child.waitFirstChange())
        return -1;
    QElapsedTimer clock;
    clock.start();
    return child.reap() ? clock.nsecsElapsed() / 1000 : -1;
}

int runParent(const Options& o)
{
    HarnessApp app;
    bool ok = true;
    for (const QString& name : o.paths) {
        const WritePath* path = FindWritePath(name);
        if (!path) {
            std::fprintf(stderr, "no write path %s\n", qPrintable(name));
            return 2;
        }
        const QString base = o.strDir + QLatin1Char('/') + name;
        const QString templ = base + QStringLiteral("/template");
        const QString work = base + QStringLiteral("/run");
        QDir().mkpath(templ);
        path->setUp(app, templ);
        // The shortest of three runs: a slow one would let many kills come
        // after the end.
        qint64 span = -1;
        for (int i = 0; i < 3; ++i) {
            copyFolder(templ, work);
            const qint64 one = writeSpan(*path, work);
            span = one < 0 ? -1 : i == 0 ? one : std::min(span, one);
            if (span < 0)
                break;
        }
        if (span < 0) {
            std::fprintf(stderr, "%s: an uninterrupted run failed or wrote nothing\n", path->name);
            return 2;
        }
        Counts counts;
        for (int i = 0; i < o.nKills; ++i) {
            copyFolder(templ, work);
            killOnce(app, *path, work, span, counts);
        }
        std::printf("%-11s write %7.1f ms  kills %3d  killed while writing %3d (%3d %%)  finished first %3d  "
                    "wrote nothing %d  failed %d\n",
                    path->name, span / 1000.0, o.nKills, counts.nKilled,
                    o.nKills ? counts.nKilled * 100 / o.nKills : 0, counts.nFinished, counts.nNoWrite,
                    counts.nFailed);
        std::fflush(stdout);
        ok = ok && counts.nFailed == 0;
        QDir(base).removeRecursively();
    }
    return ok ? 0 : 1;
}

int runChild(const QString& name, const QString& folder)
{
    HarnessApp app;
    const WritePath* path = FindWritePath(name);
    if (!path)
        return 1;
    if (path->bLogsIn) {
        app.SetLogOn(true);
        if (!app.YearFile().Open(Harness::YearFile(folder, 2024), QStringLiteral("101"), false,
                                 QStringLiteral("gzd")))
            return 1;
        CQkLogTask::BeginTask(QString());
    }
    QFile mark(folder + u'/' + QLatin1String(kStartMark));
    (void)mark.open(QIODevice::WriteOnly);
    (void)!::write(STDOUT_FILENO, "s", 1);
    const bool done = path->run(app, folder);
    if (path->bLogsIn)
        CQkLogTask::EndTask(QString());
    return done ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    // Settings go to a folder of the run, never the user's.
    const QString dir = QDir::tempPath() + QStringLiteral("/vodi-crash-%1").arg(::getpid());
    if (argc < 2 || std::string(argv[1]) != "--child") {
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(dir + QStringLiteral("/config")).constData(), 1);
        ::setenv("XDG_DATA_HOME", QFile::encodeName(dir + QStringLiteral("/data")).constData(), 1);
    }
    QCoreApplication qapp(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--child"))
        return runChild(args[2], args[3]);
    Options o = parse(args);
    if (o.strDir.isEmpty())
        o.strDir = dir;
    if (o.nSeed)
        killDelays().seed(o.nSeed);
    const int rc = runParent(o);
    if (o.strDir == dir)
        QDir(dir).removeRecursively();
    return rc;
}
