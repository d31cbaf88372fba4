#!/usr/bin/env bash
# Builds the Android package as far as Debian's own tools go, and checks it: the manifest, the
# resources and launcher icons, assets.zip and the certificate bundle packed with aapt2, aligned
# with zipalign, signed with apksigner (schemes v1 to v3) with a throwaway key, verified, and read
# back with aapt. Missing, and said so: classes.dex (Debian has no android.jar or d8 to compile
# KavelActivity and SDL's Java classes) and lib/ABI/*.so (no bionic sysroot: that takes the NDK).
#   android/package.sh [BUILD_DIR]      (BUILD_DIR holds assets.zip; default build-release)
# Writes BUILD_DIR/kavel-nocode.apk.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(cd "${1:-$root/build-release}" && pwd)"
as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
say() { echo "package: $*"; }
fail() { echo "package: $*" >&2; exit 1; }

need=(aapt zipalign apksigner android-framework-res librsvg2-bin ca-certificates openssl python3)
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -q -o DPkg::Lock::Timeout=900 \
    --no-install-recommends "${missing[@]}" >/dev/null
fi
framework=/usr/share/android-framework-res/framework-res.apk

# The same staging a real build starts from: content, certificate bundle, icons.
"$here/pack.sh" "$build" >/dev/null
main="$here/app/src/main"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Debian's aapt2 (Android 10's) wants the package named in the manifest, which the Android
# Gradle plugin takes from build.gradle's namespace instead, and does not know Android 11's
# android:preferMinimalPostProcessing: both are changed in a staged copy only.
app_id="$(sed -n "s/.*applicationId '\([^']*\)'.*/\1/p" "$here/app/build.gradle")"
min_sdk="$(sed -n 's/.*minSdk \([0-9]*\).*/\1/p' "$here/app/build.gradle")"
target_sdk="$(sed -n 's/.*targetSdk \([0-9]*\).*/\1/p' "$here/app/build.gradle")"
version_code="$(sed -n 's/.*versionCode \([0-9]*\).*/\1/p' "$here/app/build.gradle")"
version_name="$(sed -n "s/.*versionName '\([^']*\)'.*/\1/p" "$here/app/build.gradle")"
[ -n "$app_id" ] && [ -n "$min_sdk" ] && [ -n "$target_sdk" ] || fail "cannot read the app's id and SDK levels from app/build.gradle"
sed -e "s|<manifest |<manifest package=\"$app_id\" |" -e 's| *android:preferMinimalPostProcessing="[^"]*"||' \
  "$main/AndroidManifest.xml" >"$work/AndroidManifest.xml"

aapt2 compile --dir "$main/res" -o "$work/res.zip"
aapt2 link -o "$work/unaligned.apk" -I "$framework" --manifest "$work/AndroidManifest.xml" \
  --min-sdk-version "$min_sdk" --target-sdk-version "$target_sdk" \
  --version-code "$version_code" --version-name "$version_name" \
  -A "$main/assets" -0 zip "$work/res.zip"
zipalign -p -f 4 "$work/unaligned.apk" "$work/aligned.apk"

# A throwaway signing key: a real release is signed with the project's own.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Kavel package check" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
openssl pkcs8 -topk8 -nocrypt -in "$work/key.pem" -outform DER -out "$work/key.pk8"
apk="$build/kavel-nocode.apk"
apksigner sign --key "$work/key.pk8" --cert "$work/cert.pem" --min-sdk-version "$min_sdk" \
  --v1-signing-enabled true --v2-signing-enabled true --v3-signing-enabled true \
  --out "$apk" "$work/aligned.apk"

# Read back.
verify="$(apksigner verify --verbose "$apk")" || fail "apksigner does not verify $apk"
for scheme in v1 v2 v3; do
  echo "$verify" | grep -q "Verified using $scheme scheme.*: true" || fail "not signed with scheme $scheme: $verify"
done
zipalign -c -p 4 "$apk" || fail "$apk is not aligned"
badging="$(aapt dump badging "$apk")"
expect() {  # WHAT PATTERN
  echo "$badging" | grep -qE "$2" || fail "aapt dump badging shows no $1 (/$2/)"
}
expect "package name $app_id" "^package: name='$app_id'"
expect "minimum SDK $min_sdk" "^(minSdkVersion|sdkVersion):'$min_sdk'"
expect "target SDK $target_sdk" "^targetSdkVersion:'$target_sdk'"
expect "label «کاول»" "^application-label:'کاول'"
expect "launcher activity" "^launchable-activity: name='$app_id.KavelActivity'"
expect "landscape" "uses-implied-feature: name='android.hardware.screen.landscape'"
expect "internet permission" "uses-permission: name='android.permission.INTERNET'"
# assets.zip is stored as is, its bytes 4-aligned in the package: the game reads it in place.
python3 - "$apk" <<'PY' || fail "assets.zip is compressed or unaligned in $apk"
import struct, sys, zipfile
apk = sys.argv[1]
with zipfile.ZipFile(apk) as z:
    names = z.namelist()
    for need in ("assets/assets.zip", "assets/cacert.pem", "AndroidManifest.xml", "resources.arsc",
                 "res/mipmap-xxxhdpi-v4/ic_launcher.png"):
        if need not in names:
            sys.exit(f"no {need} in the package: {sorted(names)}")
    info = z.getinfo("assets/assets.zip")
with open(apk, "rb") as f:
    f.seek(info.header_offset)
    header = f.read(30)
    name_len, extra_len = struct.unpack("<HH", header[26:30])
    data = info.header_offset + 30 + name_len + extra_len
if info.compress_type != zipfile.ZIP_STORED or data % 4:
    sys.exit(f"assets/assets.zip: method {info.compress_type}, data at {data}")
print(f"package: assets/assets.zip stored, {info.file_size} bytes at offset {data}")
PY
say "$apk signed (v1-v3), aligned and read back; it lacks only classes.dex and lib/*/libmain.so and SDL's libraries, which need the SDK's android.jar and d8 and the NDK"
