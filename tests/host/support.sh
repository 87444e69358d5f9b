# Shared by the tests that drive the console host. The first argument of each is the kavro program.

kavro=$1
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
april=(--type 01 --class 01 --year 2024 --month 4 --period 1)
root=$(dirname "$0")/../..

fail() {
    echo "FAILED: $*"
    exit 1
}

# expect STATUS TEXT ARGUMENT...: kavro ends with that status and prints that text. A failure prints one line.
expect() {
    local status=$1 text=$2 output
    shift 2
    output=$("$kavro" "$@" 2>&1 < /dev/null)
    [ $? = "$status" ] && [[ $output == *"$text"* ]] || fail "kavro $* should give $status and \"$text\", but printed: $output"
    [ "$status" = 0 ] || [ "$status" = 3 ] || [ "$(grep -c '^kavro: ' <<< "$output")" = 1 ] || fail "kavro $* printed: $output"
}

# recipe N: the Nth block of SQL of docs/company.md.
recipe() {
    awk -v n="$1" '/^```sql$/ { block++; inside = block == n; next } /^```$/ { inside = 0; next } inside' \
        "$root/docs/company.md"
}
