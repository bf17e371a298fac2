#!/usr/bin/env bash
# Prints one-line deb-src entries for every Debian mirror and suite that the
# machine's apt sources name (deb822 .sources files and sources.list alike).
set -euo pipefail
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

deb822() {
    awk -v keyring="$keyring" '
        function flush() {
            if (types ~ /deb( |$)/ && uris != "")
                for (u = split(uris, uri, " "); u > 0; u--)
                    for (s = split(suites, suite, " "); s > 0; s--)
                        printf "deb-src [signed-by=%s] %s %s %s\n", keyring, uri[u], suite[s], components
            types = uris = suites = components = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[[:space:]]*/, ""); components = $0 }
        END { flush() }' "$@"
}

oneline() {
    sed -n -E "s|^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?|deb-src [signed-by=$keyring] |p" "$@"
}

shopt -s nullglob
sources=(/etc/apt/sources.list.d/*.sources)
lists=(/etc/apt/sources.list /etc/apt/sources.list.d/*.list)
existing=()
for list in "${lists[@]}"; do
    if [[ -f $list ]]; then existing+=("$list"); fi
done
{
    if ((${#sources[@]})); then deb822 "${sources[@]}"; fi
    if ((${#existing[@]})); then oneline "${existing[@]}"; fi
} | grep -E 'debian' | sort -u
