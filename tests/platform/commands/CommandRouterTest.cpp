/*
 * Checks how commands find their handler: the router asks its targets in the order they were
 * added, and the first one that lists the command decides alone, even when its rule refuses. The
 * same rules drive bound menu actions, which are refreshed when a watched menu opens and checked
 * again when triggered.
 */
#include "platform/commands/CommandRouter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <vector>

namespace {

class Target : public platform::CommandTarget {
public:
    // The span views the vector itself, so handlers must not be resized while a caller still holds
    // it.
    std::span<const platform::CommandHandler> CommandHandlers() const override { return handlers; }
    std::vector<platform::CommandHandler> handlers;
};

TEST(CommandRouter, TheFirstTargetHandlingACommandRunsItOnlyWhileEnabled) {
    std::vector<std::string> ran;
    bool zoomAllowed = false;
    Target view, frame;
    // A handler is an id, an action and a rule. The frame's empty rules count as always enabled,
    // as command 2 shows.
    view.handlers = {{1, [&] { ran.push_back("view 1"); }, [&] { return zoomAllowed; }}};
    frame.handlers = {{1, [&] { ran.push_back("frame 1"); }, {}},
                      {2, [&] { ran.push_back("frame 2"); }, {}}};
    platform::CommandRouter router;
    router.AddTarget(view);
    router.AddTarget(frame);

    EXPECT_FALSE(router.Execute(1));  // the view's rule decides, not the frame's handler
    EXPECT_TRUE(router.Execute(2));
    EXPECT_FALSE(router.Execute(3));  // nothing handles it
    zoomAllowed = true;
    EXPECT_TRUE(router.Execute(1));
    EXPECT_EQ(ran, (std::vector<std::string>{"frame 2", "view 1"}));

    // The list names the commands that stay available: command 1 is off although its rule now
    // allows it, and Resume gives it back.
    router.Suspend({2});
    EXPECT_FALSE(router.IsEnabled(1));
    EXPECT_TRUE(router.IsEnabled(2));
    router.Resume();
    EXPECT_TRUE(router.IsEnabled(1));
}

TEST(CommandRouter, BoundActionsFollowTheRulesWhenAMenuOpensAndNeverRunDisabled) {
    int runs = 0;
    bool allowed = false;
    Target view;
    view.handlers = {{7, [&] { ++runs; }, [&] { return allowed; }}};
    platform::CommandRouter router;
    router.AddTarget(view);
    QMenu menu;
    QAction* action = menu.addAction("Zoom In");
    router.Bind(*action, 7);
    router.WatchMenu(menu);
    EXPECT_FALSE(action->isEnabled());

    allowed = true;
    // Emitted by hand, so the refresh is tested without showing a menu.
    emit menu.aboutToShow();
    EXPECT_TRUE(action->isEnabled());

    allowed = false;  // the state changed after the last update: the rule is asked again
    action->trigger();
    EXPECT_EQ(runs, 0);
    allowed = true;
    // A disabled QAction would not pass the trigger on, so this run also shows that the refusal
    // above left the action enabled.
    action->trigger();
    EXPECT_EQ(runs, 1);
}

}  // namespace
