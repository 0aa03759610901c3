#!/usr/bin/python3
"""The drill as a screen reader hears it.

Starts the trainer on a virtual X server (Xvfb, with openbox so that its windows are
activated as on a desktop), with a private D-Bus session and the accessibility bus (AT-SPI),
and listens to what a screen reader is told while a learner drills by keyboard: Tab and
Space move and press, the answer is typed into the focused field. After a load the languages
and the word count must arrive, the word lists be named with their languages and say their
current entry; after START, after a right, a wrong and an empty answer, after the same answer
to the same word again, and after STOP, the verdict, the correction, the knowledge and the
next word; back in the answer field the word shown; in the wrong-answer list its newest
entry and the statistics; the lists must count their new entries, and the windows be frames
with their titles; the drill window must open at the learner's next step; Enter in the answer
field must say how to answer and press nothing; asked where it is, the answer field must give
the word; the message boxes must say their kind and their text; and the entries of a long list
their places in it. What is told with the focus (the drill's texts) arrives as the
description of the control that receives the focus, read as the focus arrives; what is told
where the focus is already (the load, STOP, Enter in the answer field) arrives:

  --announcements   as announcements (object:announcement) (Qt 6.8 on);
  otherwise         as the description of the control with the focus, read when the screen
                    reader is asked where it is, or as the focus comes back to it.

  drillspeech.py TRAINER [--announcements]

Every process it starts it ends again, by its id.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

TIMEOUT = 10  # seconds for anything to arrive
LESSON = [
    ("Čeština", "English"),
    ("pes", "dog"),
    ("kočka", "cat"),
    ("dům", "house"),
]
SAME = [("cz", "en"), ("taxi", "taxi")]  # every draw shows "taxi"
ONE = [("cz", "en"), ("pes", "dog")]  # learned with the first right answer
LONG = [("cz", "en")] + [("slovo%02d" % k, "word%02d" % k) for k in range(21)]  # beyond view


def dictionary_bytes(pairs):
    lines = [pairs[0][0]] + [p[0] for p in pairs[1:]] + ["---"]
    lines += [pairs[0][1]] + [p[1] for p in pairs[1:]] + ["---"]
    return b"".join(line.encode("cp1250") + b"\r\n" for line in lines)


def translations(pairs):
    result = {}
    for first, second in pairs[1:]:
        result[first] = second
        result[second] = first
    return result


class Processes:
    """The X server, window manager, buses and the trainer, ended in reverse order."""

    def __init__(self, folder):
        self.folder = folder
        self.started = []
        self.env = dict(os.environ)
        for name in ("AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = folder
        self.env["HOME"] = folder

    def start(self, args, **kwargs):
        process = subprocess.Popen(args, env=self.env, **kwargs)
        self.started.append(process)
        return process

    def start_display(self):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number
        self.start(["openbox", "--config-file", "/dev/null"], stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)

    def start_buses(self):
        # A session bus that starts no service of its own: every process here is started
        # by this test, and ended by it.
        config = os.path.join(self.folder, "session.conf")
        with open(config, "w") as file:
            file.write("<busconfig><type>session</type><listen>unix:dir=%s</listen>"
                       "<auth>EXTERNAL</auth><policy context='default'>"
                       "<allow send_destination='*' eavesdrop='true'/><allow eavesdrop='true'/>"
                       "<allow own='*'/></policy></busconfig>"
                       % self.folder)
        bus = self.start(["dbus-daemon", "--config-file", config, "--nofork",
                          "--print-address=1"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                   stderr=subprocess.DEVNULL)
        # Accessibility on, as a screen reader sets it when it starts.
        deadline = time.monotonic() + TIMEOUT
        while subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                 "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                 "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"],
                env=self.env, stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline:
                raise RuntimeError("the accessibility bus did not start")
            time.sleep(0.1)

    def stop(self):
        for process in reversed(self.started):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()


class Listener:
    """What a screen reader is told, in the order it is told."""

    def __init__(self, Atspi, GLib, announcements):
        self.Atspi = Atspi
        self.context = GLib.MainContext.default()
        self.announcements = announcements
        self.events = []  # (kind, role, name, text)
        self.focused = None
        self.selected = []  # of the control last focused, as the focus arrived
        self.listener = Atspi.EventListener.new(self.on_event)
        for kind in ("object:state-changed:focused", "object:announcement",
                     "object:property-change:accessible-description",
                     "object:state-changed:showing"):
            self.listener.register(kind)

    def on_event(self, event):
        try:
            source = event.source
            role, name = source.get_role_name(), source.get_name()
            if event.type.startswith("object:state-changed:focused"):
                if not event.detail1:
                    return
                self.focused = source
                # As a screen reader does: the control as it is now, not as it was cached.
                source.clear_cache()
                self.events.append(("focus", role, name, source.get_description() or ""))
                self.selected = self.selected_names(source)
            elif event.type.startswith("object:state-changed:showing"):
                # A notification read as it appears, where Qt has no announcements.
                if event.detail1 and role == "notification":
                    self.events.append(("notification", role, name, name))
            elif event.type.startswith("object:announcement"):
                text = event.any_data if isinstance(event.any_data, str) else ""
                self.events.append(("announcement", role, name, text))
            else:
                self.events.append(("description", role, name, ""))
        except Exception as error:  # an object that went away meanwhile
            self.events.append(("error", "", "", str(error)))

    def selected_names(self, source):
        """The selected entries of a list, read as the focus reaches it, where the list offers
        a selection (Qt 6.5 on)."""
        Selection = self.Atspi.Selection
        try:
            if not source.is_selection():
                return []
            return [Selection.get_selected_child(source, k).get_name()
                    for k in range(Selection.get_n_selected_children(source))]
        except Exception:
            return []

    def pump(self, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            while self.context.pending():
                self.context.iteration(False)
            time.sleep(0.01)

    def wait_until(self, condition, what):
        deadline = time.monotonic() + TIMEOUT
        while not condition():
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for " + what)
            self.pump(0.05)

    def told(self, since, with_focus=False):
        """The texts told since event `since`: descriptions of focused controls read as the
        focus arrived, or where the focus was already, announcements (Qt 6.8 on)."""
        if with_focus:
            kinds = ("focus",)
        else:
            kinds = ("announcement",) if self.announcements else ("focus", "notification")
        # A list entry's description is its place in the list.
        return [e[3] for e in self.events[since:]
                if e[0] in kinds and e[3] and e[1] != "list item"]


class Drill:
    def __init__(self, Atspi, listener, app):
        self.Atspi = Atspi
        self.listener = listener
        self.app = app
        self.failures = []

    def objects(self, root=None):
        root = root or self.app
        found = [root]
        for index in range(root.get_child_count()):
            child = root.get_child_at_index(index)
            if child is not None:
                found += self.objects(child)
        return found

    def showing(self, role, name=None):
        Atspi = self.Atspi
        for item in self.objects():
            if item.get_role_name() == role and (name is None or item.get_name() == name) \
                    and item.get_state_set().contains(Atspi.StateType.SHOWING):
                return item
        raise AssertionError("no %s %r showing" % (role, name))

    def key(self, keysym):
        self.Atspi.generate_keyboard_event(keysym, None, self.Atspi.KeySynthType.SYM)

    def shift_tab(self):
        Atspi = self.Atspi
        shift = 50  # Shift_L in the X server's default keymap
        Atspi.generate_keyboard_event(shift, None, Atspi.KeySynthType.PRESS)
        self.key(0xFF09)
        Atspi.generate_keyboard_event(shift, None, Atspi.KeySynthType.RELEASE)

    def press_key(self, keysym, what):
        """Sends a key and waits for the focus to move; returns the events since."""
        since = len(self.listener.events)
        self.key(keysym)
        self.listener.wait_until(
            lambda: any(e[0] == "focus" for e in self.listener.events[since:]), what)
        self.listener.pump(0.3)
        return since

    def expect(self, condition, what, detail):
        if condition:
            print("PASS  %s" % what)
        else:
            self.fail("%s: %s" % (what, detail))

    def window_of(self, item):
        """The top-level window that holds `item`, as a screen reader finds its title."""
        while item is not None:
            parent = item.get_parent()
            if parent is None or parent.get_role_name() == "application":
                return item
            item = parent
        return None

    def check_window(self, title, what):
        window = self.window_of(self.listener.focused)
        found = (window.get_role_name(), window.get_name()) if window else None
        self.expect(found == ("frame", title), what, "window %r, expected a frame %r"
                    % (found, title))

    def check_entry(self, since, entry, what):
        """The list just reached says `entry` with it: in its selection where lists offer one
        (Qt 6.5 on), else at the end of its description."""
        if self.listener.announcements:
            selected = self.listener.selected
            self.expect(selected == [entry], what, "selected %r, expected %r"
                        % (selected, entry))
        else:
            focus = [e for e in self.listener.events[since:] if e[0] == "focus"]
            told = focus[-1][3] if focus else None
            self.expect(told is not None and (told == entry or told.startswith(entry + ". ")
                                              or told.endswith(". " + entry)),
                        what, "told %r, expected the entry %r" % (told, entry))

    def focused_name(self):
        focused = self.listener.focused
        return focused.get_name() if focused is not None else None

    def tab_to(self, name):
        for _ in range(12):
            if self.focused_name() == name:
                return
            before = len(self.listener.events)
            self.key(0xFF09)  # Tab
            self.listener.wait_until(
                lambda: any(e[0] == "focus" for e in self.listener.events[before:]),
                "the focus to move on from %r" % self.focused_name())
        raise AssertionError("Tab does not reach %r" % name)

    def shown_word(self):
        labels = [item for item in self.objects() if item.get_role_name() == "label"
                  and item.get_state_set().contains(self.Atspi.StateType.SHOWING)]
        names = [label.get_name() for label in labels]
        return names[names.index("Slovo:") + 1]

    def type_answer(self, text):
        field = self.showing("text", "Překlad :")
        self.Atspi.EditableText.set_text_contents(field, text)
        self.listener.wait_until(lambda: self.Atspi.Text.get_text(field, 0, -1) == text,
                                 "the answer %r in the field" % text)

    def press(self, button, what, with_focus=True):
        """Presses the button by keyboard and waits for what is told; returns the events
        since the press."""
        self.tab_to(button)
        since = len(self.listener.events)
        self.key(0x20)  # Space
        try:
            self.listener.wait_until(lambda: self.listener.told(since, with_focus),
                                     "speech " + what)
        except AssertionError:
            pass  # reported below, with what arrived instead
        self.listener.pump(0.5)  # anything told twice or late
        return since

    def check(self, since, expected, what, in_field=True):
        """Exactly `expected` was told since event `since`: in the answer field, with its
        focus, and nothing more, or (not `in_field`) where the focus was."""
        told = self.listener.told(since, with_focus=in_field)
        events = self.listener.events[since:]
        if told != [expected]:
            self.fail("%s: told %r, expected %r\n      events %r" % (what, told, expected,
                                                                   events))
            return False
        if in_field:
            kinds = [(e[0], e[2]) for e in events if e[0] in ("focus", "announcement")]
            if kinds[-1:] != [("focus", "Překlad :")]:
                self.fail("%s: not told in the answer field with its focus: %r" % (what, kinds))
                return False
            # Nothing more while the focus stays: a description changed now would be told as
            # changed, and the word said twice.
            said = max(k for k, e in enumerate(self.listener.events) if e[0] == "focus")
            self.listener.pump(1.5)
            later = [e for e in self.listener.events[said + 1:]
                     if e[0] in ("description", "announcement") and e[2] == "Překlad :"]
            if later:
                self.fail("%s: more told in the answer field after its focus: %r"
                          % (what, later))
                return False
            self.where_am_i(what)
        print("PASS  %s: %r" % (what, told[0]))
        return True

    def where_am_i(self, what):
        """Asked where it is, the answer field gives the word shown: its description, as a
        screen reader reads it then."""
        field = self.listener.focused
        field.clear_cache()
        description = field.get_description() or ""
        word = "Slovo: " + self.shown_word()
        self.expect(description == word or description.endswith(". " + word),
                    what + ": where am I gives %r" % word, "described as %r" % description)

    def fail(self, message):
        self.failures.append(message)
        print("FAIL  " + message)

    def open_drill(self, first, what):
        """Loads the dictionary that the selection window names and opens the drill, where
        the focus must start at `first`, the learner's next step."""
        self.tab_to("Nahrát slovník")
        self.key(0x20)
        self.listener.wait_until(lambda: self.focused_name() != "Nahrát slovník", "the load")
        self.enter_drill(first, what)

    def enter_drill(self, first, what):
        self.tab_to("Spustit zkoušení")
        self.key(0x20)
        self.listener.wait_until(
            lambda: self.focused_name() in ("Ukončit", "START", "Překlad :"), "the drill window")
        self.listener.pump(0.3)
        self.expect(self.focused_name() == first, what + ": the focus starts at %r" % first,
                    "focus on %r" % self.focused_name())
        if first == "Překlad :":
            self.where_am_i(what)

    def enter_in_field(self, what):
        """Enter in the answer field presses nothing, and a screen reader is told how to
        answer, with the word, where the focus is: an announcement, or before Qt 6.8 a
        notification, and the field's description for where-am-I."""
        total = self.label_after("Celkový počet:")
        since = len(self.listener.events)
        self.key(0xFF0D)  # Return
        expected = "Odpověď potvrďte tlačítkem OK. Slovo: " + self.shown_word()
        try:
            self.listener.wait_until(lambda: self.listener.told(since), "speech " + what)
        except AssertionError:
            pass  # reported below
        self.listener.pump(0.5)
        told = self.listener.told(since)
        if not self.listener.announcements:
            field = self.listener.focused
            field.clear_cache()
            if field.get_description() != expected:
                told.append("described as %r" % field.get_description())
        pressed = self.label_after("Celkový počet:") != total
        self.expect(told == [expected] and self.focused_name() == "Překlad :" and not pressed,
                    what + ": %r" % expected, "told %r, focus on %r, %s" % (
                        told, self.focused_name(), "an answer counted" if pressed else ""))

    def check_box(self, kind, text, what):
        """The message box now shown says its kind and its text: its name holds the kind,
        and a screen reader reads the text from its description or, with none, from its
        label. Closes it with Space on its OK."""
        self.listener.wait_until(lambda: any(
            item.get_role_name() == "alert" for item in self.objects()), "the message box")
        box = [item for item in self.objects() if item.get_role_name() == "alert"][0]
        box.clear_cache()
        name, description = box.get_name(), box.get_description() or ""
        labels = [item.get_name() for item in self.objects(box)
                  if item.get_role_name() == "label"]
        said = description or (text if text in labels else "")
        expected = "Memorka 2.0 - " + kind
        self.expect(name == expected and said == text, what + ": %r, %r" % (expected, text),
                    "named %r, described as %r, labels %r" % (name, description, labels))
        self.listener.wait_until(lambda: self.focused_name() == "OK", "the box's OK")
        since = len(self.listener.events)
        self.key(0x20)
        self.listener.wait_until(
            lambda: any(e[0] == "focus" and e[2] != "OK" for e in self.listener.events[since:]),
            "the box closed")
        self.listener.pump(0.5)

    def positions(self, what):
        """The entries of a list longer than its view say their places in the whole list."""
        count = self.listener.focused.get_child_count()
        for keysym, place in ((0xFF57, count), (0xFF52, count - 1)):  # End, Up
            since = self.press_key(keysym, "End" if place == count else "Up")
            focus = [e for e in self.listener.events[since:] if e[0] == "focus"]
            expected = "%d z %d" % (place, count)
            told = focus[-1][3] if focus else None
            self.expect(told == expected, what + ": entry %d says %r" % (place, expected),
                        "told %r" % (focus[-1:],))

    def load(self, pairs):
        """Loads the dictionary by keyboard and checks what a screen reader is told: the
        languages and the word count where the focus goes, the lists named with their
        languages, each with its current entry, from which Down and Up move."""
        (first, second), words = pairs[0], pairs[1:]
        self.tab_to("Nahrát slovník")
        since = len(self.listener.events)
        self.key(0x20)
        self.listener.wait_until(lambda: self.focused_name() != "Nahrát slovník", "the load")
        try:
            self.listener.wait_until(lambda: self.listener.told(since), "the load told")
        except AssertionError:
            pass
        self.listener.pump(0.5)
        expected = "Jazyky: %s, %s. Počet slov ve slovníku: %d" % (first, second, len(words))
        if not self.listener.announcements:
            expected += ". " + words[0][0]  # with the entry, in the same description
        told = self.listener.told(since)
        self.expect(told == [expected], "the load tells languages and count: %r" % expected,
                    "told %r" % told)
        name = "Slova prvního jazyka: " + first
        self.expect(self.focused_name() == name, "the first list named %r" % name,
                    "focus on %r" % self.focused_name())
        self.check_entry(since, words[0][0], "the first list says its first entry")
        self.press_key(0xFF54, "Down")
        self.expect(self.focused_name() == words[1][0], "Down goes to the second entry",
                    "focus on %r" % self.focused_name())
        self.press_key(0xFF52, "Up")
        self.expect(self.focused_name() == words[0][0], "Up goes back to the first entry",
                    "focus on %r" % self.focused_name())
        since = self.press_key(0xFF09, "Tab")
        name = "Slova druhého jazyka: " + second
        self.expect(self.focused_name() == name, "the second list named %r" % name,
                    "focus on %r" % self.focused_name())
        self.check_entry(since, words[0][1], "the second list says its first entry")
        self.check_window("Memorka 2.0", "the selection window is a frame with its title")

    def start(self, what):
        since = self.press("START", what)
        self.check(since, "Slovo: " + self.shown_word(), what)
        self.check_window("Memorka 2.0 - Rychlé učení",
                          "the drill window is a frame with its title")
        self.wrong_entries = 0

    def label_after(self, text):
        labels = [item for item in self.objects() if item.get_role_name() == "label"
                  and item.get_state_set().contains(self.Atspi.StateType.SHOWING)]
        names = [label.get_name() for label in labels]
        return names[names.index(text) + 1]

    def back_to_the_field(self, what):
        """Tab to OK and back: the field says the word shown, and nothing is told again."""
        self.press_key(0xFF09, "Tab to OK")
        since = len(self.listener.events)
        self.shift_tab()
        self.listener.wait_until(
            lambda: any(e[0] == "focus" for e in self.listener.events[since:]), "Shift+Tab")
        self.listener.pump(0.5)
        events = self.listener.events[since:]
        focus = [e for e in events if e[0] == "focus"]
        announced = [e for e in events if e[0] == "announcement"]
        expected = "Slovo: " + self.shown_word()
        self.expect(focus and focus[-1][2] == "Překlad :" and focus[-1][3] == expected
                    and not announced, what + ": %r" % expected,
                    "focus %r, announced %r" % (focus, announced))

    def statistics(self, what):
        """The wrong-answer list, reached by Tab, says the newest wrong answer, whose
        correction Down then says, and the statistics."""
        self.tab_to("Špatná a nebo nepřeložená slova")
        focus = [e for e in self.listener.events if e[0] == "focus"][-1]
        wrong = self.listener.focused
        count = wrong.get_child_count()
        newest, correction = [wrong.get_child_at_index(count - k).get_name() for k in (2, 1)]
        self.check_entry(len(self.listener.events) - 1, newest,
                         what + ": the newest wrong answer %r" % newest)
        try:
            self.press_key(0xFF54, "Down")
        except AssertionError:
            pass  # the focus stayed: reported below
        self.expect(self.focused_name() == correction,
                    what + ": Down says its correction %r" % correction,
                    "focus on %r" % self.focused_name())
        if self.focused_name() == correction:
            self.press_key(0xFF52, "Up")
        parts = ["Správných překladů: %s" % self.label_after("Správných překladů:"),
                 "Celkový počet: %s" % self.label_after("Celkový počet:"),
                 "Tvé znalosti: %s" % self.label_after("Tvé znalosti:")]
        self.expect(all(part in focus[3] for part in parts) and "Statistika. " in focus[3],
                    what + ": the statistics", "told %r, expected %r" % (focus[3], parts))

    def answer(self, typed, verdict, translation, what):
        """Answers the shown word; told are the verdict, for a wrong or empty answer the
        correction as the wrong-answer list gives it, and the next word."""
        shown = self.shown_word()
        self.type_answer(typed)
        since = self.press("OK", what)
        correction = ""
        if verdict != "Správně":
            correction = "Správně má být: %s. " % translation[shown]
            self.wrong_entries += 2
        # The next word is known once it is drawn: the label is read afterwards, as the
        # knowledge is.
        expected = "%s. %sTvé znalosti: %s. Slovo: %s" % (
            verdict, correction, self.label_after("Tvé znalosti:"), self.shown_word())
        wrong = self.showing("list", "Špatná a nebo nepřeložená slova")
        if self.check(since, expected, what) and correction:
            last = wrong.get_child_at_index(wrong.get_child_count() - 1).get_name()
            if last + ". " != correction:
                self.fail("%s: the correction %r is not the list's %r" % (what, correction,
                                                                         last))
        # A screen reader that read the list before counts its new entries too.
        count = wrong.get_child_count()
        if count != self.wrong_entries:
            self.fail("%s: the wrong-answer list has %d entries, a screen reader counts %d"
                      % (what, self.wrong_entries, count))


def run(trainer, announcements, folder):
    processes = Processes(folder)
    try:
        processes.start_display()
        processes.start_buses()
        os.environ.update({k: processes.env[k] for k in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS",
                                                          "XDG_RUNTIME_DIR")})
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, GLib
        listener = Listener(Atspi, GLib, announcements)

        work = os.path.join(folder, "work")
        os.makedirs(os.path.join(work, "slovnik"))
        for name, pairs in (("lekce1", LESSON), ("taxi", SAME), ("jedno", ONE),
                              ("dlouhy", LONG)):
            with open(os.path.join(work, "slovnik", name + ".vcb"), "wb") as file:
                file.write(dictionary_bytes(pairs))
        env = dict(processes.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        program = subprocess.Popen([trainer], cwd=work, env=env)
        processes.started.append(program)

        def application():
            desktop = Atspi.get_desktop(0)
            for index in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(index)
                if app is not None and app.get_process_id() == program.pid:
                    return app
            return None

        listener.wait_until(lambda: application() is not None, "the trainer on the bus")
        drill = Drill(Atspi, listener, application())
        listener.wait_until(lambda: drill.focused_name() == "Název:", "the selection window")

        drill.load(LESSON)
        drill.enter_drill("START", "the drill window opens")

        lesson = translations(LESSON)
        drill.start("START")
        drill.enter_in_field("Enter in the answer field")
        learned = drill.showing("list", "Naučená slovíčka")
        learned_before = learned.get_child_count()
        drill.answer(lesson[drill.shown_word()], "Správně", lesson, "a right answer")
        drill.expect(learned.get_child_count() == learned_before + 1,
                     "a screen reader counts the new learned word",
                     "%d entries counted, %d expected" % (learned.get_child_count(),
                                                          learned_before + 1))
        drill.back_to_the_field("back in the answer field after a right answer")
        drill.answer("x", "Špatně", lesson, "a wrong answer")
        drill.back_to_the_field("back in the answer field after a wrong answer")
        drill.answer("", "Nepřeloženo", lesson, "an empty answer")
        drill.statistics("the wrong-answer list")
        # Told where the focus goes as STOP turns grey.
        stopped = "Zkoušení zastaveno"
        if not announcements:  # with the learned list's entry, in the same description
            stopped += ". " + learned.get_child_at_index(learned.get_child_count() - 1).get_name()
        drill.check(drill.press("STOP", "STOP", with_focus=False), stopped, "STOP",
                    in_field=False)

        # The same word and verdict again and again: each time told anew.
        drill.tab_to("Ukončit")
        drill.key(0x20)
        listener.wait_until(lambda: drill.focused_name() not in (None, "Ukončit"),
                            "the selection window")
        name = drill.showing("text", "Název:")
        Atspi.EditableText.set_text_contents(name, "nic")
        drill.tab_to("Nahrát slovník")
        drill.key(0x20)
        drill.check_box("Chyba", "File not found.", "a failed load")
        Atspi.EditableText.set_text_contents(name, "taxi")
        drill.open_drill("START", "the drill window opens again after STOP")
        same = translations(SAME)
        drill.start("START on taxi")
        for round in (1, 2):
            drill.answer("", "Nepřeloženo", same, "an empty answer to taxi, %d" % round)
        for round in (1, 2):
            drill.answer("x", "Špatně", same, "a wrong answer to taxi, %d" % round)

        # Left while drilling, the window opens again in the answer field.
        drill.tab_to("Ukončit")
        drill.key(0x20)
        listener.wait_until(lambda: drill.focused_name() not in (None, "Ukončit"),
                            "the selection window")
        Atspi.EditableText.set_text_contents(name, "jedno")
        drill.open_drill("Překlad :", "the drill window opens again while drilling")
        drill.press("STOP", "STOP on jedno", with_focus=False)
        drill.start("START on jedno")
        drill.type_answer(translations(ONE)[drill.shown_word()])
        drill.tab_to("OK")
        drill.key(0x20)
        drill.check_box("Zpráva", "Slovní zásoba vyčerpána, tvé znalosti jsou maximální.",
                        "the exhaustion")

        drill.tab_to("Ukončit")
        drill.key(0x20)
        listener.wait_until(lambda: drill.focused_name() not in (None, "Ukončit"),
                            "the selection window")
        Atspi.EditableText.set_text_contents(name, "dlouhy")
        drill.tab_to("Nahrát slovník")
        drill.key(0x20)
        listener.wait_until(lambda: drill.focused_name() == "Slova prvního jazyka: cz",
                            "the long dictionary loaded")
        drill.positions("a long list")
        return drill.failures
    finally:
        processes.stop()


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2

    def out_of_time(signum, frame):
        raise TimeoutError("the drill took too long")

    signal.signal(signal.SIGALRM, out_of_time)  # never hang a test run; end what it started
    signal.alarm(240)
    with tempfile.TemporaryDirectory() as folder:
        failures = run(os.path.abspath(sys.argv[1]), "--announcements" in sys.argv[2:], folder)
    print("%d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
