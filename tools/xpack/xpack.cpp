// The packer: folders -> full pack, patch packs and the pack list.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "xpack/XPackWriter.h"

namespace {

const char USAGE[] =
    "usage: xpack pack <folder> <out.xpf> <version>\n"
    "       xpack patch <folder> <data-dir> <prefix> <version>\n"
    "       xpack list <out-list> [<version>=<folder> ...]\n"
    "\n"
    "  pack   packs every file below <folder>, named by its path relative to it,\n"
    "         into the full pack <out.xpf> of <version>\n"
    "  patch  the same into the patch pack <data-dir>/<prefix>a.b.c.xpf of <version>\n"
    "  list   writes the pack list (XPF.lst): one record per <version>=<folder>, in the\n"
    "         order given, naming the files below <folder>; the game takes each name\n"
    "         from the first record that lists it, so put the newest patch first\n"
    "\n"
    "  <version> is a.b.c (b and c below 10000). Exit status: 0 done, 1 failed,\n"
    "  2 bad arguments.\n";

int Usage() {
    std::fputs(USAGE, stderr);
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "xpack: %s\n", why.c_str());
    return 1;
}

// Serves both pack and patch, which differ only in how the output name is made.
int WritePack(const std::string& folder, const std::string& out, uint32_t version) {
    std::vector<xpack::PackEntry> entries;
    std::string error;
    if (!xpack::CollectFolder(folder, entries, error)) return Fail(error);
    // Has to come before BuildPack, which would cut oversized counts and sizes silently. A refusal
    // leaves the output file untouched.
    std::string refused = xpack::CheckEntries(entries);
    if (!refused.empty()) return Fail(folder + ": " + refused);
    if (!xpack::WriteFile(out, xpack::BuildPack(version, entries).bytes, error)) return Fail(error);
    return 0;
}

// Works in two passes: all specs are parsed before any folder is read, so a mistyped version ends
// with the usage text and no disk work.
int WriteList(const std::string& out, const std::vector<std::string>& specs) {
    std::vector<xpack::ListRecord> records(specs.size());
    std::vector<std::string> folders(specs.size());
    for (size_t i = 0; i < specs.size(); ++i) {
        // Splits at the first '=', which a version cannot contain, so "1.0.2=a=b" names the folder
        // "a=b".
        size_t equals = specs[i].find('=');
        if (equals == std::string::npos || !xpack::ParseVersion(specs[i].substr(0, equals), records[i].version))
            return Usage();
        folders[i] = specs[i].substr(equals + 1);
    }
    std::string error;
    for (size_t i = 0; i < specs.size(); ++i) {
        std::vector<xpack::PackEntry> entries;
        if (!xpack::CollectFolder(folders[i], entries, error)) return Fail(error);
        // Only the names are kept; the file contents that CollectFolder read are dropped with
        // entries at the end of each round. Record i keeps the place of its argument, since the
        // order decides which record wins.
        for (xpack::PackEntry& entry : entries) records[i].names.push_back(std::move(entry.name));
    }
    std::string refused = xpack::CheckList(records);
    if (!refused.empty()) return Fail(out + ": " + refused);
    if (!xpack::WriteFile(out, xpack::BuildList(records), error)) return Fail(error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    uint32_t version = 0;
    // A version that does not parse makes the condition false, so control falls through to the
    // usage text, as for an unknown command.
    if (args.size() == 4 && args[0] == "pack" && xpack::ParseVersion(args[3], version))
        return WritePack(args[1], args[2], version);
    if (args.size() == 5 && args[0] == "patch" && xpack::ParseVersion(args[4], version))
        return WritePack(args[1], args[2] + "/" + xpack::PatchFileName(args[3], version), version);
    // Two arguments are enough: without specs the list is written with zero records.
    if (args.size() >= 2 && args[0] == "list")
        return WriteList(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    return Usage();
}
