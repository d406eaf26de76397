/*
 * Keeps two process-wide path settings, each a lock-guarded Root that resolves its value on the
 * first get or takes it from set. Both ways pass through normalise, so stored roots share one
 * form; once a value is held, changes to the environment variable have no effect.
 */
#include "platform/Storage.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace plat {
namespace {

// One root: the environment's value (or the default) until a setter replaces it.
class Root {
public:
    Root(const char* variable, const char* fallback) : m_variable(variable), m_fallback(fallback) {}

    std::string get() {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_value) {
            const char* env = std::getenv(m_variable);
            // An empty variable counts as unset.
            m_value = normalise(env && *env ? env : m_fallback);
        }
        return *m_value;
    }

    void set(std::string_view root) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_value = normalise(root);
    }

private:
    static std::string normalise(std::string_view root) {
        std::error_code error;
        // A relative root is tied to the working directory of this moment: "assets" under /data
        // becomes "/data/assets".
        std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(root), error);
        if (error) path = std::filesystem::path(root);
        // Works on the text alone, without reading the disk: "/mnt/a/../b//" becomes "/mnt/b/" and
        // then "/mnt/b", while a lone "/" stays.
        std::string text = path.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') text.pop_back();
        return text;
    }

    const char* m_variable;
    const char* m_fallback;
    std::mutex m_lock;
    std::optional<std::string> m_value;
};

Root& externalRoot() {
    static Root s_root("XC_SDCARD", "/mnt/sdcard");
    return s_root;
}

Root& assetRoot() {
    static Root s_root("XC_PACKAGE_ROOT", "assets");
    return s_root;
}

}  // namespace

std::string externalStorageRoot() { return externalRoot().get(); }
void setExternalStorageRoot(std::string_view root) { externalRoot().set(root); }

std::string packageRoot() { return assetRoot().get(); }
void setPackageRoot(std::string_view root) { assetRoot().set(root); }

}  // namespace plat
