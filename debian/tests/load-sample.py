#!/usr/bin/python3
"""Starts an installed program by its launcher with a new home and has it load the installed
sample dictionary, as a learner would, through the accessibility bus (AT-SPI): the trainer
by "Nahrát slovník", the editor by "Editovat slovník" and OK. Then what the window shows must
be the sample: the trainer its language names and word count, the editor its language names
and word lists.

  load-sample.py trainer|editor

Runs under an X server (DISPLAY, from xvfb-run); the session and accessibility buses are
its own, as the source tree's drill test starts them (tests/drillspeech.py). Every process
it starts it ends again.
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests"))
from drillspeech import Processes  # noqa: E402

SAMPLE = "/usr/share/memorka/slovnik/lekce1.vcb"
TIMEOUT = 20  # seconds for the program and its windows


def sample_lists():
    """The sample's two languages, each as (name, words): a name, its words, and "---"."""
    lines = open(SAMPLE, "rb").read().decode("cp1250").split("\r\n")
    first_end = lines.index("---")
    second_end = lines.index("---", first_end + 1)
    return ((lines[0], lines[1:first_end]),
            (lines[first_end + 1], lines[first_end + 2:second_end]))


def objects(root):
    found = [root]
    for index in range(root.get_child_count()):
        child = root.get_child_at_index(index)
        if child is not None:
            found += objects(child)
    return found


def wait_for(what, find):
    deadline = time.monotonic() + TIMEOUT
    while True:
        try:
            found = find()
        except Exception:  # an object that went away meanwhile
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.1)


def application(process, name):
    """The program's accessible application, once it is on the bus."""
    def find():
        if process.poll() is not None:
            raise SystemExit("the program ended with %d" % process.returncode)
        desktop = Atspi.get_desktop(0)
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_process_id() == process.pid:
                return app
        return None
    return wait_for(name + " on the accessibility bus", find)


def showing(app, role, name=None, window=None):
    for item in objects(window or app):
        if item.get_role_name() == role and (name is None or item.get_name() == name) \
                and item.get_state_set().contains(Atspi.StateType.SHOWING):
            return item
    return None


def press(item):
    Atspi.Action.do_action(item, 0)


def text_of(item):
    return Atspi.Text.get_text(item, 0, Atspi.Text.get_character_count(item))


def check_trainer(app, sample):
    (first, words), (second, _) = sample
    press(wait_for("the button Nahrát slovník",
                   lambda: showing(app, "push button", "Nahrát slovník")))
    # The selection window names the languages and counts the words.
    for name in (first, second, str(len(words))):
        wait_for("the label " + name, lambda: showing(app, "label", name))
    print("ok: the trainer loaded the sample: %s, %s, %d words" % (first, second, len(words)))


def check_editor(app, sample):
    (first, first_words), (second, second_words) = sample
    name_field = wait_for("the dictionary's name field", lambda: showing(app, "text"))
    Atspi.EditableText.set_text_contents(name_field, "lekce1")
    press(wait_for("Editovat slovník", lambda: showing(app, "radio button", "Editovat slovník")))
    press(wait_for("the button OK", lambda: showing(app, "push button", "OK")))
    window = wait_for("the editing window", lambda: showing(app, "frame", "Memorka 2.0 [Editování slovníku]"))
    for name, expected in (("Slova prvního jazyka", first_words),
                           ("Slova druhého jazyka", second_words)):
        box = wait_for("the box " + name, lambda: showing(app, "text", name, window))
        wait_for("the sample's words in " + name,
                 lambda: text_of(box).split("\n") == expected)
    fields = [text_of(item) for item in objects(window)
              if item.get_role_name() == "text" and item.get_name() not in
              ("Slova prvního jazyka", "Slova druhého jazyka")]
    for language in (first, second):
        if language not in fields:
            raise AssertionError("the editing window does not show %r: %r" % (language, fields))
    print("ok: the editor loaded the sample: %s, %s, %d and %d words"
          % (first, second, len(first_words), len(second_words)))


def main():
    program = sys.argv[1]
    check = {"trainer": check_trainer, "editor": check_editor}[program]
    processes = Processes(tempfile.mkdtemp())
    try:
        processes.start_buses()
        os.environ.update({k: processes.env[k] for k in ("DBUS_SESSION_BUS_ADDRESS",
                                                          "XDG_RUNTIME_DIR")})
        global Atspi
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        # The launcher becomes the program (exec), so the process is the program's. Its home
        # is the folder, which the launcher's data folder goes into.
        processes.env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        processes.env.pop("XDG_DATA_HOME", None)
        process = processes.start(["memorka-" + program])
        app = application(process, program)
        copied = os.path.join(processes.folder, ".local/share/memorka/slovnik/lekce1.vcb")
        if open(copied, "rb").read() != open(SAMPLE, "rb").read():
            raise AssertionError("the launcher did not copy the sample to " + copied)
        check(app, sample_lists())
    finally:
        processes.stop()


if __name__ == "__main__":
    main()
