// SPDX-License-Identifier: MIT
//
// Test-only LD_PRELOAD shim for the serial rig. A pseudo-terminal stands in for the
// receiver's serial port, but it does not answer the modem-line requests that libserialport
// makes on every open (TIOCMGET, TIOCMBIS, TIOCMBIC), nor the serial-driver query it makes
// while listing 8250 ports (TIOCGSERIAL). When the real ioctl refuses one of these as not
// applicable to the device, the shim answers it as a plain UART with every modem line low.
// Every other request, and every device that does answer, goes through untouched.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <linux/serial.h>
#include <stdarg.h>
#include <string.h>
#include <sys/ioctl.h>

typedef int (*ioctl_fn)(int, unsigned long, ...);

static int answer_for_pty(unsigned long request, void* arg) {
    switch (request) {
    case TIOCMGET:
        *(int*)arg = 0;
        return 0;
    case TIOCMBIS:
    case TIOCMBIC:
        return 0;
    case TIOCGSERIAL:
        memset(arg, 0, sizeof(struct serial_struct));
        ((struct serial_struct*)arg)->type = PORT_16550A;
        return 0;
    default:
        return -1;
    }
}

int ioctl(int fd, unsigned long request, ...) {
    static ioctl_fn real_ioctl;
    if (!real_ioctl)
        real_ioctl = (ioctl_fn)dlsym(RTLD_NEXT, "ioctl");
    va_list args;
    va_start(args, request);
    void* arg = va_arg(args, void*);
    va_end(args);

    const int result = real_ioctl(fd, request, arg);
    if (result == -1 && (errno == ENOTTY || errno == EINVAL)) {
        const int saved = errno;
        if (answer_for_pty(request, arg) == 0)
            return 0;
        errno = saved;
    }
    return result;
}
