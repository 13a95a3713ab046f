// SPDX-License-Identifier: MIT
#include "app/file_limit.h"

#include "core/console_log.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX)
#include <sys/resource.h>

#include <cerrno>
#include <climits>
#include <cstring>
#endif

void raiseOpenFileLimit() {
#if defined(Q_OS_UNIX)
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == limit.rlim_max)
        return;
    rlim_t wanted = limit.rlim_max;
#if defined(Q_OS_MACOS)
    // macOS refuses more than OPEN_MAX for a soft limit, even with an unlimited hard one.
    if (wanted == RLIM_INFINITY || wanted > rlim_t(OPEN_MAX))
        wanted = OPEN_MAX;
#endif
    if (wanted <= limit.rlim_cur)
        return;
    limit.rlim_cur = wanted;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        consolelog::line(QStringLiteral("Açık dosya sınırı yükseltilemedi: ") +
                         QString::fromLocal8Bit(std::strerror(errno)));
#endif
}
