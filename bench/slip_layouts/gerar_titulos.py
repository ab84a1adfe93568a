#!/usr/bin/env python3
"""Writes a titles file for quirmak-slip with N titles of ten banks, for measuring the command's
time and memory on big runs:

    python3 bench/slip_layouts/gerar_titulos.py 100000 > titulos.json
    /usr/bin/time -v build/bank_slip/layouts/cli/quirmak-slip titulos.json --pdf boletos.pdf

Each title has its own payer, own number, document number, due date and amount; one title in
every ten carries a PIX payload (its slip shows the QR code)."""
import json
import sys

BANCOS = ["341", "001", "033", "237", "756", "748", "104", "021", "399", "422"]


def titulo(i):
    banco = BANCOS[i % len(BANCOS)]
    t = {
        "NossoNumero": str(1000000 + i),
        "Carteira": "109" if banco == "341" else "1",
        "NumeroDocumento": "NF%d" % i,
        "DataDocumento": "2026-12-01",
        "DataVencimento": "2027-01-%02d" % (1 + i % 28),
        "ValorDocumento": "%d.%02d" % (100 + i % 9000, i % 100),
        "Cedente": {
            "Nome": "Loja Exemplo Ltda", "TipoInscricao": "juridica", "NumeroCPFCGC": "12345678000195",
            "CodigoCedente": "12345", "DigitoCodigoCedente": "7", "CodigoConvenio": "1234567",
            "ContaBancaria": {"Banco": banco, "CodigoAgencia": "1234", "DigitoAgencia": "5",
                              "NumeroConta": "12345", "DigitoConta": "6"},
        },
        "Sacado": {
            "Nome": "Cliente %d" % i, "TipoInscricao": "fisica", "NumeroCPFCGC": "12345678909",
            "Endereco": {"Rua": "Av. Paulista", "Numero": str(i), "Bairro": "Bela Vista",
                         "Cidade": "São Paulo", "Estado": "SP", "CEP": "01310100"},
        },
        "Instrucoes": ["Não receber após 30 dias do vencimento"],
    }
    if i % 10 == 3:
        t["QrCodePix"] = "00020126580014br.gov.bcb.pix0136cliente-%d@exemplo.com.br5204000053039865802BR" % i
    return t


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    out = sys.stdout
    out.write('{"titulos": [\n')
    for i in range(n):
        out.write(json.dumps(titulo(i), ensure_ascii=False))
        out.write(",\n" if i + 1 < n else "\n")
    out.write("]}\n")


if __name__ == "__main__":
    main()
