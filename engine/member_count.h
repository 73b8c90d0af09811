// The number of members of an aggregate, for the checks that a table written
// beside a struct names every member of it.
#pragma once

#include <cstddef>

namespace gear {

namespace detail_members {
struct AnyValue {
    template <class T> constexpr operator T() const { return T{}; }
};
} // namespace detail_members

// The most initialisers `T` takes: its number of members.
template <class T, class... Given> constexpr std::size_t MemberCount() {
    if constexpr (requires { T{Given{}..., detail_members::AnyValue{}}; })
        return MemberCount<T, Given..., detail_members::AnyValue>();
    else
        return sizeof...(Given);
}

} // namespace gear
