#pragma once
// The debug shared memory: a 4,096-byte file on external storage that exists only
// on a device prepared for debugging, mapped shared so that an outside tool can
// read what the game writes there.

class XShmAnd {
public:
    static constexpr unsigned XSHMEM_SIZE = 4096;

    // The mapping, opened on the first call and kept for the process; null when
    // the file cannot be opened or mapped (reported to the device log).
    static void* xshmem_open();
};
