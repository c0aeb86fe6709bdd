#!/usr/bin/env bash
# The Windows program's resources: compiles resources/windows/quorvex.rc with the MinGW-w64
# resource compiler and reads back from the result what the program carries: the version block,
# the manifest byte for byte, and the seven uncompressed images of icon group 102.
# Usage: windows_resources.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
windres=x86_64-w64-mingw32-windres
mingw_include=/usr/share/mingw-w64/include
if ! command -v "$windres" >/dev/null || [ ! -d "$mingw_include" ]; then
  echo "needs $windres and $mingw_include (scripts/setup-deps installs binutils-mingw-w64-x86-64 and mingw-w64-x86-64-dev)" >&2
  exit 1
fi
mkdir -p "$work"
cd "$work"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The host's preprocessor stands in for the MinGW compiler's, given what that one defines itself.
"$windres" --preprocessor=cpp -DRC_INVOKED -D_WIN32 -D_WIN64 -I"$mingw_include" -I"$source_dir/resources/windows" \
  -i "$source_dir/resources/windows/quorvex.rc" -O res -o quorvex.res
"$windres" -i quorvex.res -O rc >read-back.rc

# The lines of one resource, from its header line to the END of its data.
resource() { sed -n "/^$1/,/^END/p" read-back.rc; }

# Version information: file and product version 2.7.0.1, no flags, 32-bit Windows, an application.
cat >expected-version.rc <<'EOF'
1 VERSIONINFO
 FILEVERSION 2, 7, 0, 1
 PRODUCTVERSION 2, 7, 0, 1
 FILEFLAGSMASK 0x3f
 FILEOS 0x4
 FILETYPE 0x1
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904B0"
    BEGIN
      VALUE "FileVersion", "2.7.0.1"
      VALUE "ProductVersion", "2.70"
      VALUE "FileDescription", "0"
      VALUE "ProductName", ""
      VALUE "InternalName", ""
      VALUE "LongVersion", ""
      VALUE "PackageInfo", "0"
      VALUE "Release", "Final"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
EOF
resource "1 VERSIONINFO" >version.rc
diff -u expected-version.rc version.rc || fail "the version block differs"

# The manifest, turned back from resource-script strings into its bytes.
resource "1 24 " | sed '1,2d;$d' | sed 's/^ *"//; s/"$//; s/""/"/g; s/\\n$//' >manifest.xml
cmp -s manifest.xml "$source_dir/resources/windows/quorvex.manifest" || fail "the manifest differs from quorvex.manifest"
# What it must say: its version, Windows 7, 8, 8.1 and 10, run as invoker, common controls 6.
for wanted in '<assemblyIdentity version="2.7.0.1" processorArchitecture="\*" name="[^"]*" type="win32"/>' \
  '<supportedOS Id="{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"/>' '<supportedOS Id="{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"/>' \
  '<supportedOS Id="{1f676c76-80e1-4239-95bb-83d0f6d0da78}"/>' '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>' \
  '<requestedExecutionLevel level="asInvoker" uiAccess="False"/>' \
  'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
  'processorArchitecture="\*" publicKeyToken="6595b64144ccf1df" language="\*"/>'; do
  grep -q -- "$wanted" manifest.xml || fail "the manifest lacks $wanted"
done

# Icon group 102: seven images, 48, 32 and 16 pixels with 256 colours, then 256, 48, 32 and 16
# pixels with 32-bit colour, each an uncompressed bitmap (40-byte header, no compression) of its size.
images=()
while read -r width height bits index; do
  size=$((8#$width)) && [ "$size" -ne 0 ] || size=256
  [ "$((8#$height))" -eq "$((size % 256))" ] || fail "icon $index is not square"
  images+=("${size}:${bits}")
  # The bitmap header: size 40, width, twice the height (image and mask), one plane with `bits`, no compression.
  header=$(resource "$index 3 " | sed -n 3p | tr -d ' L' | cut -d, -f1-5)
  expected_header=$(printf '0x28,0x%x,0x%x,0x%x0001,0x0' "$size" "$((2 * size))" "$bits")
  [ "$header" = "$expected_header" ] || fail "icon $index: bitmap header $header, expected $expected_header"
done < <(resource "102 14 " | sed -n 's/^ *"\\\([0-7]*\)\\\([0-7]*\)\\000\\000", 1, \([0-9]*\), [0-9a-fx]*L, \([0-9]*\).*/\1 \2 \3 \4/p')
[ "${images[*]}" = "48:8 32:8 16:8 256:32 48:32 32:32 16:32" ] || fail "icon group 102 holds ${images[*]:-nothing}"

if ((failures)); then exit 1; fi
echo "Windows resources: version block, manifest and the seven icons of group 102 read back as expected"
