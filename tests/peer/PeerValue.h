#pragma once
// A message as the test peer sees it: a number, a byte string, an array
// (0-based, as the scripts index it) or a record of named fields in order.
// Plain data, so a scenario writes what it sends and compares what it got.
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace xpeer {

class PeerValue {
public:
    enum class Kind : uint8_t { None, Number, String, Array, Record };

    PeerValue() = default;
    template <class T, std::enable_if_t<std::is_integral_v<T>, int> = 0>
    PeerValue(T nValue) : m_eKind(Kind::Number), m_nNum(static_cast<int64_t>(nValue)) {}
    PeerValue(const char* szValue) : m_eKind(Kind::String), m_szStr(szValue) {}
    PeerValue(std::string szValue) : m_eKind(Kind::String), m_szStr(std::move(szValue)) {}

    static PeerValue Array(std::initializer_list<PeerValue> aItems = {});
    static PeerValue Record(std::initializer_list<std::pair<std::string, PeerValue>> aFields = {});

    Kind GetKind() const { return m_eKind; }
    bool IsNone() const { return m_eKind == Kind::None; }
    int64_t Num() const { return m_nNum; }
    const std::string& Str() const { return m_szStr; }
    size_t Size() const { return m_aItems.size(); }

    // Element or field; a missing one reads as None.
    const PeerValue& operator[](size_t nIndex) const;
    const PeerValue& operator[](const std::string& szName) const;
    bool Has(const std::string& szName) const;

    // Appends to an array (a None value becomes one).
    PeerValue& Push(PeerValue stItem);
    // Sets a field of a record (a None value becomes one), replacing a field of that name.
    PeerValue& Set(const std::string& szName, PeerValue stItem);

    bool operator==(const PeerValue& stOther) const;
    bool operator!=(const PeerValue& stOther) const { return !(*this == stOther); }
    // {a=1, s="hi", v=[1, 2]}, for failure messages.
    std::string ToText() const;

private:
    Kind m_eKind = Kind::None;
    int64_t m_nNum = 0;
    std::string m_szStr;
    std::vector<std::string> m_aszKeys;  // the field names of a record, beside m_aItems
    std::vector<PeerValue> m_aItems;
};

// So that gtest prints a value that differs.
inline void PrintTo(const PeerValue& stValue, std::ostream* pOut) { *pOut << stValue.ToText(); }

}  // namespace xpeer
