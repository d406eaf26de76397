// The replaceable host-name resolver: the system's answers local names, and a
// test's own resolver stands in for the life of a scope.
#include <gtest/gtest.h>

#include <string>

#include "platform/NameResolver.h"

namespace {

class FixedResolver final : public plat::NameResolver {
public:
    bool resolveIPv4(const char*, std::string& dotted) override {
        dotted = "127.0.0.2";
        return true;
    }
};

TEST(NameResolver, TheSystemResolverAnswersLocalNamesAndRefusesEmptyOnes) {
    struct Case {
        const char* szName;
        bool bResolves;
        const char* szDotted;
    };
    const Case aCases[] = {{"localhost", true, "127.0.0.1"}, {"127.0.0.9", true, "127.0.0.9"}, {"", false, ""},
                           {nullptr, false, ""}};
    for (const Case& c : aCases) {
        // A new string for each row, so a refused name is compared with "" and not with the
        // address left by the row before.
        std::string dotted;
        EXPECT_EQ(plat::resolveIPv4(c.szName, dotted), c.bResolves) << (c.szName ? c.szName : "null");
        EXPECT_EQ(dotted, c.szDotted);
    }
}

TEST(NameResolver, AScopedResolverStandsInAndTheSystemsComesBack) {
    plat::NameResolver* pSystem = &plat::nameResolver();
    // Declared outside the inner block so that it outlives the scope that installs it.
    FixedResolver oFixed;
    {
        plat::ScopedNameResolver scope(oFixed);
        std::string dotted;
        EXPECT_TRUE(plat::resolveIPv4("anything", dotted));
        EXPECT_EQ(dotted, "127.0.0.2");
    }
    EXPECT_EQ(&plat::nameResolver(), pSystem);
}

}  // namespace
