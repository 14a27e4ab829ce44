// Reading sway's get_tree answer: the views with their titles, app ids,
// pids and X windows, wherever in the tree they are; and the JSON reader
// under it refusing what is not JSON.
#include <gtest/gtest.h>

#include "platform/wayland/JsonValue.h"
#include "platform/wayland/SwayTree.h"

namespace zelvaret::wayland {
namespace {

// Three of the nodes are views: one directly in the workspace, one inside a nameless container,
// and one floating. The root, output and workspace have names too but no pid, and must not be
// reported.
constexpr const char* kTree = R"({
  "id": 1, "type": "root", "name": "root", "nodes": [
    {"id": 3, "type": "output", "name": "HEADLESS-1", "nodes": [
      {"id": 4, "type": "workspace", "name": "1", "nodes": [
        {"id": 6, "type": "con", "name": "Edit \u00e9 \"quoted\"", "pid": 4242,
         "app_id": "zelvaret_qt_typing_target", "shell": "xdg_shell", "nodes": []},
        {"id": 7, "type": "con", "name": null, "nodes": [
          {"id": 8, "type": "con", "name": "X window \ud83d\ude00", "pid": 77,
           "app_id": null, "shell": "xwayland", "window": 2097153,
           "window_properties": {"class": "Recorder", "title": "X window"}, "nodes": []}
        ]}
      ], "floating_nodes": [
        {"id": 9, "type": "floating_con", "name": "Float", "pid": 5, "app_id": "f",
         "nodes": [], "floating_nodes": []}
      ]}
    ]}
  ]
})";

TEST(SwayTreeTest, FindsEveryViewOfTheTree) {
    const auto views = viewsOfTree(kTree);
    // The order follows the tree, with the floating view after the tiled ones, and the checks
    // below index by it.
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].title, "Edit é \"quoted\"");
    EXPECT_EQ(views[0].appId, "zelvaret_qt_typing_target");
    EXPECT_EQ(views[0].pid, 4242);
    // Zero stands for a view without an X window, as the node has no "window" member.
    EXPECT_EQ(views[0].xWindow, 0u);
    EXPECT_EQ(views[1].title, "X window \xF0\x9F\x98\x80");
    EXPECT_EQ(views[1].appId, "Recorder") << "the X class stands for the app id";
    EXPECT_EQ(views[1].pid, 77);
    EXPECT_EQ(views[1].xWindow, 2097153u);
    EXPECT_EQ(views[2].title, "Float");
}

TEST(SwayTreeTest, WhatIsNotJsonGivesNoViews) {
    // Two entries hold a complete start, such as an object followed by more text: a reader that
    // stopped at the first whole value would wrongly accept that one.
    const char* broken[] = {
        "",
        "{",
        R"({"pid": 1, "name": "x")",
        R"({"pid": 1} trailing)",
        R"({"name": "bad escape \q", "pid": 1})",
        R"([1, 2,])",
        "nul",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(parseJson(text).has_value());
        EXPECT_TRUE(viewsOfTree(text).empty());
    }
    // Each bracket opens another level, so a recursive reader needs a depth limit to get through
    // this.
    std::string deep(100000, '[');
    EXPECT_FALSE(parseJson(deep).has_value()) << "refused, not a stack overflow";
}

TEST(SwayTreeTest, NoSocketIsAnErrorNotAnEmptyTree) {
    auto tree = readSwayTree("/nonexistent/sway-ipc.sock");
    ASSERT_FALSE(tree.ok());
    // The message must name the path, so that a user can see which socket was tried.
    EXPECT_NE(tree.error().description.find("/nonexistent/sway-ipc.sock"), std::string::npos);
}

}  // namespace
}  // namespace zelvaret::wayland
