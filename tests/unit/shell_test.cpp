#include <gtest/gtest.h>

#include "runtime/events.hpp"
#include "runtime/screens.hpp"
#include "scores/scores.hpp"
#include "test_support.hpp"

TEST(Shell, ShutDownSendsCloseAndSilencesTheEffects) {
    TestGame t;
    t.sim->effects = {"explo"};
    EXPECT_THROW(Form_Unload(t.g()), ProgramExit);
    ASSERT_FALSE(t.sim->effects.empty());
    EXPECT_EQ(t.sim->effects.back(), "-");
}

TEST(Shell, SecondInstanceEndsDuringStartUp) {
    TestGame t;
    t.sim->onlyInstance = false;
    try {
        Form_Load(t.g());
        FAIL() << "Form_Load went on";
    } catch (const ProgramExit& e) { EXPECT_EQ(e.status, 0); }
}

TEST(Shell, NameBoxEditsAsATextBoxAndRefusesWhatTheFileCannotKeep) {
    TestGame t;
    Game& g = t.g();
    g.ui.picSplash.Visible = kTrue;
    g.ui.txtUsername.Visible = kTrue;
    g.ui.ActiveTextBox = kTrue;
    auto key = [&](int code, const std::string& text) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::KeyPress;
        ev.code = code;
        ev.text = text;
        DispatchEvent(g, ev);
    };
    auto edit = [&](EditKey k) {
        InputEvent ev;
        ev.kind = InputEvent::Kind::EditKey;
        ev.edit = k;
        DispatchEvent(g, ev);
    };
    for (char c : std::string("abd")) key(c, std::string(1, c));
    edit(EditKey::Left);
    key('c', "c");
    EXPECT_EQ(g.ui.txtUsername.Text, "abcd");
    edit(EditKey::Home);
    key(8, "");  // Backspace at the start does nothing
    edit(EditKey::Delete);
    EXPECT_EQ(g.ui.txtUsername.Text, "bcd");
    edit(EditKey::End);
    key(8, "");
    EXPECT_EQ(g.ui.txtUsername.Text, "bc");
    // Esc toggles the pause and types nothing (Enter confirms the name: a scenario shows it).
    key(27, "");
    key(27, "");
    EXPECT_EQ(g.ui.txtUsername.Text, "bc");
    EXPECT_EQ(g.Paused, 0);
    // "é" is one byte in the file: 16 of them fit, the 17th is refused; "€" likewise.
    g.ui.txtUsername.Text.clear();
    g.ui.txtUsername.SelStart = 0;
    for (int i = 0; i < 20; ++i) key(0xC3, "\xC3\xA9");
    EXPECT_EQ(g.ui.txtUsername.Text.size(), 32u);
    EXPECT_TRUE(NameFitsRecord(g.ui.txtUsername.Text));
    // Characters the file's code page lacks would be kept as '?': the box refuses them as typed.
    g.ui.txtUsername.Text.clear();
    g.ui.txtUsername.SelStart = 0;
    for (const char* ch : {"\xE6\x97\xA5", "A", "\xF0\x9F\x98\x80", "\xE2\x82\xAC"}) key(ch[0] & 0xFF, ch);
    EXPECT_EQ(g.ui.txtUsername.Text, "A\xE2\x82\xAC");
    // Without the focus the box takes nothing.
    g.ui.ActiveTextBox = kFalse;
    g.ui.txtUsername.Text.clear();
    key('x', "x");
    EXPECT_EQ(g.ui.txtUsername.Text, "");
}
