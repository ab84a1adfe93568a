#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the prefix elsewhere (an
# installation must not depend on where it was first put), and runs the
# installed programs from there: quirmak-host --help, init-db and
# print-invoice --capture, quirmak-slip --help and a PDF of the example
# titles. The host must load the installed plug-in libraries, never the
# build's (checked in the dynamic loader's own trace).
#   install_test.sh BUILD_DIR PLUGIN_DIR DATA_DIR BIN_DIR SHARE_DIR   (the last four relative to the prefix)
set -euo pipefail
build=$(cd "$1" && pwd)
plugindir=$2 datadir=$3 bindir=$4 sharedir=$5

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
falhas=0
falha() { echo "FALHOU: $*"; falhas=$((falhas + 1)); }
confere() { local o=$1; shift; if "$@"; then echo "ok: $o"; else falha "$o"; fi; }

# Stripped, as the package ships them: about 10 MB instead of 250.
cmake --install "$build" --prefix "$tmp/instalado" --strip >"$tmp/install.log"
mv "$tmp/instalado" "$tmp/movido"
p=$tmp/movido

# What a workstation gets, and where.
for f in "$bindir/quirmak-host" "$bindir/quirmak-slip" "$plugindir/libQuirmak_2.so" "$plugindir/libQuirmak.so" \
         "$datadir/traducaodevexpress.ini" "$datadir/admin_00_superuser.sql" "$sharedir/applications/quirmak.desktop" \
         "$sharedir/icons/hicolor/scalable/apps/quirmak.svg" "$sharedir/doc/quirmak/examples/exemplo_titulos.json"; do
  confere "instalado $f" test -f "$p/$f"
done
# Nothing of the build is looked for by the installed files.
for f in "$bindir/quirmak-host" "$bindir/quirmak-slip" "$plugindir/libQuirmak_2.so" "$plugindir/libQuirmak.so"; do
  confere "sem RPATH/RUNPATH em $f" bash -c "! readelf -d '$p/$f' | grep -Eq 'RPATH|RUNPATH'"
done
confere "entrada da área de trabalho válida" desktop-file-validate "$p/$sharedir/applications/quirmak.desktop"

# The programs run from the moved prefix, with nothing pointing at the build.
mkdir -p "$tmp/casa" "$tmp/trabalho"
cd "$tmp/trabalho"
# roda WHAT OUTPUT COMMAND...: runs an installed program, its output in OUTPUT.
roda() {
  local o=$1 saida=$2; shift 2
  if env -u QUIRMAK_LIBRARY_DIR -u QUIRMAK_DATABASE_SERVER_NAME -u QUIRMAK_DATABASE_USER_NAME \
         -u QUIRMAK_DATABASE_PASSWORD -u LD_LIBRARY_PATH HOME="$tmp/casa" QUIRMAK_SETTINGS="$tmp/nenhuma.ini" \
         "$@" >"$saida" 2>&1; then
    echo "ok: $o"
  else
    falha "$o: $(cat "$saida")"
  fi
}
host=$p/$bindir/quirmak-host
slip=$p/$bindir/quirmak-slip

roda "quirmak-host --help" "$tmp/ajuda.txt" "$host" --help
confere "ajuda do host" grep -q '^Uso: quirmak-host' "$tmp/ajuda.txt"

roda "quirmak-host init-db" "$tmp/init.txt" "$host" init-db "$tmp/x.db"
confere "banco criado" test -f "$tmp/x.db"

# The loader writes its trace to ld.<pid>.
roda "quirmak-host print-invoice" "$tmp/impressao.txt" env LD_DEBUG=libs LD_DEBUG_OUTPUT="$tmp/ld" \
  "$host" print-invoice "$tmp/x.db" ex_ImpressaoNotaEntradaFenduvia 1001 --capture "$tmp/n.txt"
# The invoice's number (NOTA_ENTRADA 4521 of the demo invoice 1001) at the top of its page.
confere "número da nota na captura" grep -q '^004|.*004521$' "$tmp/n.txt"
cat "$tmp"/ld.* >"$tmp/ld.txt" 2>/dev/null || true
confere "Quirmak_2 carregada da instalação" grep -q "calling init: $p/$plugindir/libQuirmak_2.so\$" "$tmp/ld.txt"
confere "nada carregado da compilação" bash -c "! grep -F '$build/' '$tmp/ld.txt'"

roda "quirmak-slip --help" "$tmp/ajuda_slip.txt" "$slip" --help
confere "ajuda do quirmak-slip" grep -q '^Uso: quirmak-slip' "$tmp/ajuda_slip.txt"
roda "boletos do exemplo instalado" "$tmp/boletos.txt" "$slip" \
  "$p/$sharedir/doc/quirmak/examples/exemplo_titulos.json" --pdf "$tmp/boletos.pdf"
confere "PDF dos boletos" bash -c "head -c 5 '$tmp/boletos.pdf' | grep -q '%PDF-'"

[ "$falhas" -eq 0 ] || { echo "$falhas verificação(ões) falharam"; exit 1; }
