# SPDX-License-Identifier: MIT
"""What a screen reader finds and hears in the calculator, through AT-SPI.

Run by atspi_test.sh with the program already started on a private X
server and D-Bus session. Clicks go through the real mouse (xdotool).
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

KEY_NAMES = ["семь", "восемь", "девять", "разделить", "четыре", "пять", "шесть", "умножить",
             "один", "два", "три", "минус", "ноль", "сбросить", "равно", "плюс"]
GEAR_ITEMS = ["Закрепить размер окна", "Размер окна по умолчанию", "", "Выход"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump(seconds, until=lambda: False):
    """Runs the event loop so that AT-SPI events arrive, until the condition holds."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end and not until():
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)
    return until()


def find(root, predicate):
    if predicate(root):
        return root
    for child in root:
        if child is None:
            continue
        found = find(child, predicate)
        if found:
            return found
    return None


def states(accessible):
    return set(accessible.getState().getStates())


def click(accessible):
    extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def main():
    app = None
    for _ in range(200):
        desktop = pyatspi.Registry.getDesktop(0)
        app = next((a for a in desktop if a is not None and a.name == "kalkulyator"), None)
        if app is not None and app.childCount > 0:
            break
        time.sleep(0.1)
    if app is None:
        fail("the program never appeared on the accessibility bus")

    frame = app[0]
    if frame.getRoleName() != "frame" or frame.name != "Калькулятор":
        fail(f"the window is a {frame.getRoleName()} named {frame.name!r}")
    display = find(frame, lambda a: a.getRole() == pyatspi.ROLE_TEXT)
    if display is None or display.name != "Дисплей" or pyatspi.STATE_READ_ONLY not in states(display):
        fail("no read-only text named Дисплей")
    keypad = find(frame, lambda a: a.name == "Клавиатура")
    keys = [key for key in keypad if key.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if [key.name for key in keys] != KEY_NAMES:
        fail(f"the keys read {[key.name for key in keys]}")
    gear = find(frame, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == "⚙")
    menu = gear[0] if gear is not None and gear.childCount else None
    if menu is None or menu.name != "Меню" or [item.name for item in menu] != GEAR_ITEMS:
        fail("the gear menu is not there with its four items")
    # The two check items are toggles; every item knows its place, or
    # screen readers take it for a vanished one.
    roles = [item.getRoleName() for item in menu]
    if roles != ["check box", "check box", "separator", "menu item"]:
        fail(f"the gear menu's items are {roles}")
    places = [(item.getIndexInParent(), item.parent.name) for item in menu]
    if places != [(i, "Меню") for i in range(4)] or menu.parent.name != "⚙":
        fail(f"the gear menu's items are placed at {places}, the menu under {menu.parent.name!r}")
    key = dict(zip("789/456*123-0C=+", keys))

    # A greyed-out item is unavailable to screen readers too: Orca says
    # "grayed" for an item that is not sensitive, as the arrow keys reach it
    # and in flat review and mouse review. The display's menu is reached as
    # Orca reaches it, by its focused item.
    focused_items = []
    pyatspi.Registry.registerEventListener(
        lambda event: event.detail1 and event.source.getRole() == pyatspi.ROLE_MENU_ITEM and
        focused_items.append(event.source), "object:state-changed:focused")

    def display_menu():
        """The display's menu opened by Shift+F10, as AT-SPI gives it; Escape closes it."""
        del focused_items[:]
        subprocess.run(["xdotool", "key", "shift+F10"], check=True)
        if not pump(10, lambda: any(item.name == "Копировать" for item in focused_items)):
            fail(f"Shift+F10 focused no Копировать, but {[item.name for item in focused_items]}")
        copy = next(item for item in focused_items if item.name == "Копировать")
        items = {item.name: item for item in copy.parent}
        journal = items["Журнал"][0] if items.get("Журнал") and items["Журнал"].childCount else None
        if journal is None:
            fail(f"the display's menu has {list(items)}, no journal submenu")
        return items, {item.name: item for item in journal}

    def available(item):
        """The states that tell an item is available, by name; none for a greyed-out one."""
        return sorted(pyatspi.stateToString(state)
                      for state in {pyatspi.STATE_SENSITIVE, pyatspi.STATE_ENABLED} & states(item))

    items, journal = display_menu()  # an empty clipboard, an empty journal
    if not available(items["Копировать"]):
        fail("Копировать is unavailable to screen readers")
    if available(items["Вставить"]):
        fail(f"with an empty clipboard Вставить is {available(items['Вставить'])} to screen readers")
    # An empty journal: its greyed-out line, then the choice to keep it.
    if list(journal) != ["Журнал пуст", "", "Сохранять журнал"] or available(journal["Журнал пуст"]):
        fail(f"the empty journal reads {list(journal)}, «Журнал пуст» {available(journal.get('Журнал пуст', frame))}")
    if not available(journal["Сохранять журнал"]):
        fail("«Сохранять журнал» is unavailable to screen readers")
    subprocess.run(["xdotool", "key", "Escape"], check=True)

    # What Orca hears is tested with Orca itself; here, what it cannot tell:
    # the focus stays on the display through clicks, and the results said
    # leave no stale description behind. Built with Qt 6.8 or later the
    # program announces them (object:announcement); before, it says them as
    # a description that is given back afterwards.
    said = []
    announced = []
    pyatspi.Registry.registerEventListener(lambda event: said.append(event.any_data),
                                           "object:property-change:accessible-description")
    pyatspi.Registry.registerEventListener(lambda event: announced.append(event.any_data),
                                           "object:announcement")
    for caption in "1/3=":
        click(key[caption])
    if not pump(10, lambda: "0,333333333333333" in announced or
                ("0,333333333333333" in said and said[-1] == "")):
        fail(f"the descriptions said were {said}, the announcements {announced}")
    focused = [a.name for a in [display] + keys if pyatspi.STATE_FOCUSED in states(a)]
    if focused != ["Дисплей"]:
        fail(f"after the clicks the focus is on {focused}")
    if display.description:
        fail(f"the display keeps the description {display.description!r}")

    # With a text on the clipboard and a result in the journal, the same
    # items are available.
    subprocess.run(["xdotool", "key", "ctrl+c"], check=True)
    items, journal = display_menu()
    lines = [name for name in journal if "0,333333333333333" in name]
    if not available(items["Вставить"]) or not lines or not available(journal[lines[0]]):
        fail(f"after a copy and a result Вставить is {available(items['Вставить'])}, the journal reads {list(journal)}")
    subprocess.run(["xdotool", "key", "Escape"], check=True)
    pump(0.5)

    # The display is read-only to assistive technologies too.
    try:
        display.queryEditableText().setTextContents("abc")
    except NotImplementedError:
        pass
    pump(0.5)
    shown = display.queryText().getText(0, -1)
    if shown != "0,333333333333333":
        fail(f"setTextContents changed the display to {shown!r}")

    # A check item says when it is checked.
    lock = menu[0]
    if pyatspi.STATE_CHECKED in states(lock):
        fail("the size lock starts checked")
    lock.queryAction().doAction(0)
    if not pump(5, lambda: pyatspi.STATE_CHECKED in states(lock)):
        fail("the size lock does not report its check mark")

    # And the program ends through its menu.
    menu[3].queryAction().doAction(0)
    print("atspi: tree, gear menu roles and places, greyed-out Вставить and «Журнал пуст» unavailable, focus on the display, no stale description, setTextContents refused, check mark")


if __name__ == "__main__":
    main()
