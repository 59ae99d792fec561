"""The Windows release as a Windows machine would receive it, read from the files alone.

The build's stage folder (what the zip holds and the installer installs), the zip and the
installer: every executable and DLL hardened, every DLL that anything loads either shipped
or one of Windows' own, Qt's plugins and Japanese texts where qt.conf says, the version
sheet and the icon in the executable, and the installer putting in place and removing
exactly the shipped files, with nothing a user's profile could be mistaken for.

    SORUVEKA_WINDOWS_STAGE      the stage folder (<build>/release/stage/<name>)
    SORUVEKA_WINDOWS_ZIP        the portable zip
    SORUVEKA_WINDOWS_INSTALLER  the installer
    SORUVEKA_INSTALLER_FILES    the installer's file lists (installer-files.nsh)
    SORUVEKA_WINDOWS_SYSTEM_LIBS  MinGW's import libraries (lib<name>.a: a DLL of Windows)
    SORUVEKA_OBJDUMP, SORUVEKA_WINDRES  MinGW's binary tools
    SORUVEKA_VERSION            the program's version
    SORUVEKA_SOURCE_DIR         the source tree (for the installer's script)
"""

import os
import pathlib
import re
import subprocess
import zipfile

import pytest

TOOL_TIMEOUT_S = 60
HARDENING = ("DYNAMIC_BASE", "NX_COMPAT", "HIGH_ENTROPY_VA")
DISPLAY_NAME = "ぽるかな"
MARKER = "installed.marker"
PROFILE = "Loto.dat"


def env(name):
    value = os.environ.get(name)
    if not value:
        pytest.fail(f"{name} is not set (the Windows build's CTest sets it)")
    return value


@pytest.fixture(scope="module")
def stage():
    return pathlib.Path(env("SORUVEKA_WINDOWS_STAGE"))


def tool(name, *args):
    result = subprocess.run([env(name), *args], capture_output=True, text=True,
                            timeout=TOOL_TIMEOUT_S, check=True)
    return result.stdout


def binaries(stage):
    found = sorted(p for p in stage.rglob("*") if p.suffix.lower() in (".exe", ".com", ".dll"))
    assert found, f"no executables in {stage}"
    return found


def stage_files(stage):
    return sorted(p.relative_to(stage).as_posix() for p in stage.rglob("*") if p.is_file())


def test_every_binary_is_hardened(stage):
    for binary in binaries(stage):
        dump = tool("SORUVEKA_OBJDUMP", "-p", "-h", str(binary))
        flags = dump.split("DllCharacteristics", 1)[1].split("SizeOfStackReserve", 1)[0]
        for flag in HARDENING:
            assert flag in flags, f"{binary.name} lacks {flag}"
        # Without relocations the loader cannot move the image, whatever the flag says.
        assert re.search(r"^\s*\d+\s+\.reloc\s", dump, re.MULTILINE), f"{binary.name} has no .reloc"


def test_the_program_has_the_stack_protector(stage):
    dump = tool("SORUVEKA_OBJDUMP", "-p", str(stage / "soruveka.exe"))
    ssp = dump.split("DLL Name: libssp-0.dll", 1)
    assert len(ssp) == 2, "soruveka.exe does not load libssp-0.dll"
    assert "__stack_chk_fail" in ssp[1].split("DLL Name:", 1)[0]


def test_every_loaded_dll_is_shipped_or_windows_own(stage):
    shipped = {p.name.lower() for p in stage.iterdir() if p.suffix.lower() == ".dll"}
    system_libs = pathlib.Path(env("SORUVEKA_WINDOWS_SYSTEM_LIBS"))
    missing = []
    for binary in binaries(stage):
        dump = tool("SORUVEKA_OBJDUMP", "-p", str(binary))
        for name in re.findall(r"DLL Name: (\S+)", dump):
            lower = name.lower()
            if lower in shipped or lower.startswith(("api-ms-win-", "ext-ms-win-")):
                continue
            if not (system_libs / f"lib{lower[:-4]}.a").exists():
                missing.append(f"{name} (loaded by {binary.relative_to(stage)})")
    assert not missing, "not shipped and not Windows' own: " + ", ".join(missing)


def test_qt_finds_its_plugins_and_japanese_texts_beside_the_program(stage):
    paths = dict(re.findall(r"^(\w+)\s*=\s*(.+?)\s*$", (stage / "qt.conf").read_text(), re.MULTILINE))
    assert paths.get("Prefix") == "."
    prefix = stage / paths["Prefix"]
    assert (prefix / paths["Plugins"] / "platforms" / "qwindows.dll").is_file()
    assert (prefix / paths["Plugins"] / "styles" / "qwindowsvistastyle.dll").is_file()
    assert (prefix / paths["Plugins"] / "sqldrivers" / "qsqlite.dll").is_file()
    assert (prefix / paths["Translations"] / "qtbase_ja.qm").is_file()
    # Qt Sql finds its drivers only as plugins: where it is shipped, so is the SQLite one.
    if (stage / "Qt6Sql.dll").is_file():
        assert (prefix / paths["Plugins"] / "sqldrivers" / "qsqlite.dll").is_file()


def decoded(rc_text):
    # windres writes wide strings as L"\x307d..." and bytes above 127 in octal.
    def wide(match):
        body = match.group(1)
        body = re.sub(r"\\x([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), body)
        return '"' + re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), body) + '"'
    return re.sub(r'L"((?:[^"\\]|\\.)*)"', wide, rc_text)


def test_the_program_carries_its_icon_version_sheet_and_manifest(stage):
    rc = decoded(tool("SORUVEKA_WINDRES", "-i", str(stage / "soruveka.exe"), "-O", "rc"))
    version = env("SORUVEKA_VERSION")
    sheet = dict(re.findall(r'VALUE "(\w+)", "([^"]*)"', rc))
    assert sheet.get("ProductName") == DISPLAY_NAME
    assert sheet.get("FileDescription") == DISPLAY_NAME
    assert sheet.get("FileVersion") == version and sheet.get("ProductVersion") == version
    assert sheet.get("OriginalFilename") == "soruveka.exe"
    assert "FILEVERSION " + version.replace(".", ", ") in rc
    assert re.search(r"^IDI_ICON1 ICON\b|^IDI_ICON1 GROUP_ICON\b|IDI_ICON1", rc, re.MULTILINE)
    assert 'level="asInvoker"' in rc or "asInvoker" in rc


def test_the_zip_holds_the_stage_folder_and_nothing_else(stage):
    with zipfile.ZipFile(env("SORUVEKA_WINDOWS_ZIP")) as archive:
        names = sorted(n for n in archive.namelist() if not n.endswith("/"))
        assert archive.testzip() is None
    top = stage.name + "/"
    assert all(n.startswith(top) for n in names), names
    assert [n[len(top):] for n in names] == stage_files(stage)
    # A portable copy: no installer's marker, no profile that a user would carry along.
    assert not any(n.endswith("/" + MARKER) or n.endswith("/" + PROFILE) for n in names)


def test_the_installer_installs_and_removes_exactly_the_shipped_files(stage):
    lists = pathlib.Path(env("SORUVEKA_INSTALLER_FILES")).read_text(encoding="utf-8")
    installed = sorted(pathlib.Path(p).relative_to(stage).as_posix()
                       for p in re.findall(r'^\s*File "([^"]+)"', lists, re.MULTILINE))
    removed = sorted(p.replace("\\", "/")
                     for p in re.findall(r'^\s*!insertmacro SORUVEKA_REMOVE_FILE "([^"]+)"', lists, re.MULTILINE))
    assert installed == stage_files(stage)
    assert removed == installed
    # Folders only when empty, never the whole install folder (it may hold what is not
    # ours), and nothing of the user's folders: the profile in %APPDATA% stays.
    script = (pathlib.Path(env("SORUVEKA_SOURCE_DIR")) / "packaging/windows/soruveka.nsi").read_text(encoding="utf-8")
    for text in (lists, script):
        assert "RMDir /r" not in text
        assert not re.search(r"^\s*(Delete|RMDir)\b.*\$(APPDATA|LOCALAPPDATA|PROFILE)", text, re.MULTILINE)
    installer = pathlib.Path(env("SORUVEKA_WINDOWS_INSTALLER"))
    head = tool("SORUVEKA_OBJDUMP", "-f", str(installer))
    assert "pei-x86-64" in head, "the installer is not a 64-bit Windows program"


def test_the_programs_are_terminal_server_aware_and_search_no_current_folder(stage):
    for name in ("soruveka.exe", "soruveka.com"):
        dump = tool("SORUVEKA_OBJDUMP", "-p", str(stage / name))
        flags = dump.split("DllCharacteristics", 1)[1].split("SizeOfStackReserve", 1)[0]
        assert "TERMINAL_SERVICE_AWARE" in flags, f"{name} is not terminal-server aware"
        # The DLL search without the current folder and PATH, set at the start.
        assert re.search(r"\bSetDefaultDllDirectories\b", dump), f"{name} never calls SetDefaultDllDirectories"
    # The console program is linked statically: nothing of MinGW's beside it is needed.
    imports = re.findall(r"DLL Name: (\S+)", tool("SORUVEKA_OBJDUMP", "-p", str(stage / "soruveka.com")))
    assert not [d for d in imports if d.lower().startswith(("lib", "qt6"))], imports
    dump = tool("SORUVEKA_OBJDUMP", "-p", str(stage / "soruveka.com"))
    assert "Windows CUI" in dump or "(Windows CUI)" in dump, "soruveka.com is not a console program"
    assert "Windows GUI" in tool("SORUVEKA_OBJDUMP", "-p", str(stage / "soruveka.exe")), "soruveka.exe is not a GUI program"


def test_the_manifest_declares_what_the_readme_promises(stage):
    for name in ("soruveka.exe", "soruveka.com"):
        manifest = tool("SORUVEKA_WINDRES", "-i", str(stage / name), "-O", "rc").split("RT_MANIFEST", 1)[-1]
        manifest = manifest.replace('""', '"')
        # Windows 10 and 11 share one identifier; no older Windows is declared.
        assert re.findall(r'supportedOS Id="\{([^}]+)\}"', manifest) == ["8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"], name
        assert re.search(r"<dpiAwareness[^>]*>PerMonitorV2</dpiAwareness>", manifest), f"{name}: no PerMonitorV2"
        assert re.search(r"<longPathAware[^>]*>true</longPathAware>", manifest), f"{name} is not long-path aware"
        assert 'level="asInvoker"' in manifest, name
