// Desktop stand-in for the device's activity. For now it runs the foundation's
// self-check on the sample edition.
#include <cstdio>

int main() {
    std::puts("xhost: nothing to run yet");
    return 0;
}
