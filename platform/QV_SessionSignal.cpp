#include "platform/QV_SessionSignal.h"

// Qt's keyword macros, which a unity batch may have defined, would rewrite GLib's member names.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <chrono>

namespace {

// The bus answers the connection's greeting, and then a ping behind the signal, within these.
constexpr auto kConnectLimit = std::chrono::seconds(25);
constexpr int kPingLimitMs = 5000;
constexpr unsigned kStopPollMs = 20;

// One notice's connection, made and used on a loop of its own.
struct NoticeState {
    GMainContext* context = nullptr;
    GCancellable* cancellable = nullptr;
    GDBusConnection* bus = nullptr;
    bool connected = false;  // the connection attempt has ended
    bool pinged = false;     // the ping has ended
    bool answered = false;   // the ping had its answer
};

void OnConnected(GObject*, GAsyncResult* result, gpointer pState)
{
    auto* state = static_cast<NoticeState*>(pState);
    state->bus = g_dbus_connection_new_for_address_finish(result, nullptr);
    state->connected = true;
}

void OnPinged(GObject* source, GAsyncResult* result, gpointer pState)
{
    auto* state = static_cast<NoticeState*>(pState);
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
    state->answered = reply != nullptr;
    if (reply)
        g_variant_unref(reply);
    state->pinged = true;
}

gboolean KeepPolling(gpointer)
{
    return G_SOURCE_CONTINUE;
}

// Runs the loop until `done` is set; cancels the call when stop answers true or the
// limit has passed, and then still waits for its end, which comes at once.
void RunUntil(NoticeState& state, const bool& done, std::chrono::steady_clock::time_point limit,
              const std::function<bool()>& stop)
{
    while (!done) {
        if ((stop && stop()) || std::chrono::steady_clock::now() > limit)
            g_cancellable_cancel(state.cancellable);
        g_main_context_iteration(state.context, TRUE);
    }
}

bool SendOnNewConnection(NoticeState& state, const std::string& interface, const std::string& member,
                         const std::function<bool()>& stop)
{
    // The session's bus as it is now: its address is read afresh for every notice.
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, state.cancellable, nullptr);
    if (!address)
        return false;
    g_dbus_connection_new_for_address(
        address,
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, state.cancellable, &OnConnected, &state);
    g_free(address);
    RunUntil(state, state.connected, std::chrono::steady_clock::now() + kConnectLimit, stop);
    if (!state.bus)
        return false;
    std::string path = "/" + interface;
    for (char& c : path)
        if (c == '.')
            c = '/';
    if (!g_dbus_connection_emit_signal(state.bus, nullptr, path.c_str(), interface.c_str(), member.c_str(), nullptr,
                                       nullptr))
        return false;
    // The bus answers in order: once it answers this, it has taken the signal.
    g_dbus_connection_call(state.bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.Peer",
                           "Ping", nullptr, nullptr, G_DBUS_CALL_FLAGS_NONE, kPingLimitMs, state.cancellable,
                           &OnPinged, &state);
    RunUntil(state, state.pinged, std::chrono::steady_clock::now() + std::chrono::milliseconds(kPingLimitMs), stop);
    return state.answered;
}

} // namespace

bool QV_PostSessionSignal(const std::string& name, const std::function<bool()>& stop)
{
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= name.size())
        return false;
    const std::string interface = name.substr(0, dot);
    const std::string member = name.substr(dot + 1);
    if (!g_dbus_is_interface_name(interface.c_str()) || !g_dbus_is_member_name(member.c_str()))
        return false;
    NoticeState state;
    state.context = g_main_context_new();
    state.cancellable = g_cancellable_new();
    g_main_context_push_thread_default(state.context);
    GSource* poll = g_timeout_source_new(kStopPollMs);
    g_source_set_callback(poll, &KeepPolling, nullptr, nullptr);
    g_source_attach(poll, state.context);
    // A connection of its own for each notice, closed again at once; it never ends
    // the program when the bus goes away.
    const bool sent = SendOnNewConnection(state, interface, member, stop);
    if (state.bus) {
        g_dbus_connection_close_sync(state.bus, nullptr, nullptr);
        g_object_unref(state.bus);
    }
    g_source_destroy(poll);
    g_source_unref(poll);
    while (g_main_context_iteration(state.context, FALSE)) {
    }
    g_main_context_pop_thread_default(state.context);
    g_object_unref(state.cancellable);
    g_main_context_unref(state.context);
    return sent;
}
