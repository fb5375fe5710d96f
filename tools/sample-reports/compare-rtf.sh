#!/bin/sh
# compare-rtf.sh OUTDIR
#
# For each report that sample-reports wrote as PDF and sample-reports-rtf
# wrote as RTF into OUTDIR: LibreOffice (headless) turns the RTF into PDF
# (OUTDIR/lo/), and the two PDF files are compared: the same page count, the
# same words on each page (pdftotext; in any order, as a table may be read
# out column by column), and the first two pages side by side
# as OUTDIR/side/<name>-<page>.png for a person to look at.
set -u
dir=${1:?usage: compare-rtf.sh OUTDIR}
mkdir -p "$dir/lo" "$dir/side"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
status=0
for rtf in "$dir"/*.rtf; do
    name=$(basename "$rtf" .rtf)
    direct="$dir/$name.pdf"
    [ -f "$direct" ] || { echo "$name: no direct PDF"; status=1; continue; }
    soffice -env:UserInstallation=file://"$profile" --headless --convert-to pdf --outdir "$dir/lo" "$rtf" >/dev/null 2>&1
    lo="$dir/lo/$name.pdf"
    [ -f "$lo" ] || { echo "$name: LibreOffice wrote nothing"; status=1; continue; }
    pd=$(pdfinfo "$direct" | awk '/^Pages:/ {print $2}')
    pl=$(pdfinfo "$lo" | awk '/^Pages:/ {print $2}')
    same_text=0
    p=1
    while [ "$p" -le "$pd" ] && [ "$p" -le "$pl" ]; do
        a=$(pdftotext -f $p -l $p "$direct" - | tr -s ' \t\n\f' '\n' | grep -v '^$' | sort | md5sum)
        b=$(pdftotext -f $p -l $p "$lo" - | tr -s ' \t\n\f' '\n' | grep -v '^$' | sort | md5sum)
        [ "$a" = "$b" ] && same_text=$((same_text + 1))
        if [ "$p" -le 2 ]; then
            pdftoppm -f $p -l $p -r 60 -png "$direct" "$dir/side/$name-direct"
            pdftoppm -f $p -l $p -r 60 -png "$lo" "$dir/side/$name-lo"
        fi
        p=$((p + 1))
    done
    for page in "$dir/side/$name-direct"-*.png; do
        [ -f "$page" ] || continue
        n=${page##*-}
        montage "$page" "$dir/side/$name-lo-$n" -tile 2x1 -geometry +4+4 "$dir/side/$name-$n" 2>/dev/null &&
            rm -f "$page" "$dir/side/$name-lo-$n"
    done
    verdict=same
    if [ "$pd" != "$pl" ] || [ "$same_text" != "$pd" ]; then verdict=DIFFERENT; status=1; fi
    echo "$name: pages direct $pd, LibreOffice $pl; same words on $same_text page(s): $verdict"
done
exit $status
