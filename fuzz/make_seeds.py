#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

The files are committed; run this again after changing an input layout
(the layouts are described at the top of each target).
"""
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"

# ---- report descriptors ----

BASE = bytes([0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x19, 0x01, 0x29, 0x40, 0x15, 0x00, 0x26, 0xFF, 0x00,
              0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x19, 0x01, 0x29, 0x40, 0x91, 0x02, 0xC0])
KEYBOARD = bytes([0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7, 0x15, 0x00, 0x25, 0x01,
                  0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0x95, 0x01, 0x75, 0x08, 0x81, 0x01, 0x95, 0x05, 0x75, 0x01,
                  0x05, 0x08, 0x19, 0x01, 0x29, 0x05, 0x91, 0x02, 0x95, 0x01, 0x75, 0x03, 0x91, 0x01, 0x95, 0x06,
                  0x75, 0x08, 0x15, 0x00, 0x25, 0x65, 0x05, 0x07, 0x19, 0x00, 0x29, 0x65, 0x81, 0x00, 0xC0])
NUMBERED = bytes([0x85, 0x01, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02, 0xFE, 0x02, 0x10, 0xAA, 0xBB,
                  0x85, 0x02, 0xA4, 0x75, 0x10, 0x95, 0x01, 0x81, 0x00, 0xB4, 0x85, 0x03, 0x95, 0x08, 0xB1, 0x02])


def vendor_defined(inputs, outputs):
    return bytes([0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x96]) + struct.pack("<H", inputs) + \
        bytes([0x81, 0x02, 0x96]) + struct.pack("<H", outputs) + bytes([0x91, 0x02, 0xC0])


# 32-bit Report Size and Report Count: a length far beyond 16 bits.
HUGE = bytes([0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02, 0x91, 0x02])
# Pop without Push; an item cut short.
MALFORMED = [bytes([0x75, 0x08, 0xB4]), bytes([0x75, 0x08, 0x96, 0x40])]

descriptors = {
    "base": (0, 255, BASE),
    "base_after_keyboards": (2, 128, BASE),
    "base_silent_second_base": (4 | 8, 200, BASE),
    "keyboard": (0, 60, KEYBOARD),
    "numbered": (1, 100, NUMBERED),
    "oversize_then_second_base": (4, 128, vendor_defined(128, 64)),
    "output_one_too_long": (0, 255, vendor_defined(64, 65)),
    "input_66": (0, 255, vendor_defined(65, 64)),
    "huge": (0, 128, HUGE),
    "pop_without_push": (0, 255, MALFORMED[0]),
    "cut_item": (0, 255, MALFORMED[1]),
}

# ---- vote packets ----


def packet(more, number, next_number, records, count=None):
    """The data bytes 1..63 of a vote packet; records are (answer, remote ID)."""
    data = bytearray(63)
    data[0:7] = bytes([0x02, 0x18, more, 0, number, next_number, len(records) if count is None else count])
    for j, (answer, remote) in enumerate(records):
        data[7 + 4 * j: 11 + 4 * j] = bytes([ord(answer)]) + remote.to_bytes(3, "big")
    return bytes([0x3F]) + bytes(data)


POLL, STOP, EMPTY_THEN_POLL, GAP = b"\xC0", b"\xC1", b"\xC2", b"\x80"
FULL_PACKET = [("abcdef"[k % 6], 0x100000 + k) for k in range(14)]


def votes(store, near, expected, *script, input_length=0):
    return bytes([store, near, expected, input_length]) + b"".join(script)


vote_seeds = {
    "one_vote": votes(0, 0, 0, packet(0, 0, 1, [("c", 0x12ABCD)]), POLL),
    "two_packets": votes(0, 0, 0, packet(1, 0, 1, FULL_PACKET), packet(0, 1, 2, FULL_PACKET[:3]), POLL),
    "wrong_number_then_right": votes(0, 0, 5, packet(0, 3, 4, [("a", 1)]), POLL, packet(0, 5, 6, [("b", 2)]), POLL),
    "invalid_records": votes(0, 0, 0, packet(0, 0, 1, [("`", 5), ("g", 6), ("a", 0), ("f", 0xFFFFFF)]), POLL),
    "record_count_above_14": votes(0, 0, 0, packet(0, 0, 1, FULL_PACKET, count=200), POLL),
    "near_32767": votes(1, 7, 0, packet(0, 0, 1, FULL_PACKET), POLL, packet(0, 1, 2, FULL_PACKET), POLL),
    "near_full": votes(2, 3, 0, packet(1, 0, 1, FULL_PACKET), packet(0, 1, 2, FULL_PACKET), POLL),
    "full": votes(3, 0, 0, packet(0, 0, 1, [("e", 0x00ABCD)]), POLL),
    "stop_with_gaps": votes(0, 0, 0, packet(0, 0, 0, []), STOP, GAP, packet(0, 0, 1, [("d", 42)]), GAP,
                            packet(0, 1, 2, [("a", 43)]), POLL),
    "emptied_between_polls": votes(0, 0, 0, packet(0, 0, 1, [("a", 7)]), POLL, packet(0, 1, 2, [("b", 8)]),
                                   EMPTY_THEN_POLL),
    "stray_reports_short_input": votes(0, 0, 0, bytes([0x03, 0x02, 0x17, 0x00]), packet(1, 0, 1, [("a", 9)]), POLL,
                                       input_length=0x80 + 20),
}

# ---- the ID code ----

id_seeds = {
    "12ABCD": struct.pack("<i", 0x12ABCD) + b" 12abcd ",
    "zero": struct.pack("<i", 0) + b"",
    "F0F": struct.pack("<i", 15) + b"12G4",
    "FFFFFF": struct.pack("<i", 0xFFFFFF) + b"12 4",
    "above_24_bits": struct.pack("<i", 0x1000000) + b"1234567",
    "minus_one": struct.pack("<i", -1) + b"   ",
}

int16_seeds = {
    "half_to_even_down": b"2.5", "half_to_even_up": b"3.5", "spaces": b"  -32768 ", "half_above_max": b"32767.5",
    "leading_zeros": b"+000000000032767.4999", "only_fraction": b".5", "not_a_number": b"1e3", "empty": b"",
    "tab": b"\t1", "sign_only": b"-", "point_only": b".",
}

lcd_seeds = {
    "idle_prompt": "Vote w/ Clicker".encode(), "vote_echo": "12ABCD74      C".encode(),
    "windows_1252": "€‚ƒ„…†‡ˆ‰Š‹Œ Ž ‘’“”•–—˜™š›œ žŸ é".encode(), "beyond_1252": "Ω漢😀".encode(),
    "malformed": b"\xC3\x28\xE2\x82\xF0\x9F\x98\xED\xA0\x80\xC0\xAF\xFF",
    # glibc decodes this 5-byte form; UTF-8 has none.
    "five_byte_form": b"@\xF8\x96\x96\x96\x96\x96\x96",
    "c1_controls": "\u0081\u008d\u008f\u0090\u009d".encode(), "cut_at_16": b"0123456789ABCDEFGHIJ",
}

# ---- the roster: byte 0 how it is written back, then the text ----

roster_seeds = {
    "plain": b"\x00" + b'12ABCD74,"Smith, Ann"\n0a1b2c3d,Bo\n',
    "header_all_columns": b"\x05" + b"email,name,student_id,id_code\r\nann@x.example,Ann,S-1,12ABCD74\r\n,Bo,,0A1B2C3D\r\n",
    "semicolons_spaces": b"\x0A" + b"Name ; ID Code\nSmith, Ann ;  12ABCD74 \n",
    "tabs_first_last": b"\x13" + b"Surname\tFirst name\tClicker\tE-mail\nSmith\tAnn\t12ABCD74\tA@x.example\n",
    "windows_1252": b"\x1A" + "Pupil;Remote\nZoë Müller €;12ABCD74\n".encode("cp1252"),
    "bom_cr_only": b"\x07" + b"\xEF\xBB\xBFid_code,name\r12ABCD74,Ann\r\r0A1B2C3D,\"B\ro\"\r",
    "vote_log_output": b"\x00" + b"time,id_code,answer,code,name\n2026-12-22T09:15:02.345+01:00,12ABCD74,A,1,Ann\n",
    "check_digits": b"\x00" + b"12ABCD75,Ann\n",
    "scientific": b"\x00" + b"id_code;name\n1,2345E+82;Ann\n00012322;Bo\n",
    "lost_zeros": b"\x00" + b"12322,Bo\n",
    "escapes": b"\x00" + b"\x1b]0;x\x07\xc2\x9b" + b"x" * 200 + b",Ann\n",
    "duplicates": b"\x00" + b"id_code,name,student_id,email\n12ABCD74,Ann,1,a@x\n0A1B2C3D,Bo,2,A@X\n",
    "header_twice": b"\x00" + b"name,id_code,Name\n",
    "open_quote": b"\x00" + b'12ABCD74,"Ann\n',
    "utf16": b"\x00" + "\ufeffID Code\tName\r\n12ABCD74\tAnn\r\n".encode("utf-16-le"),
    "waiting_pupils": b"\x00" + b'id_code,name,class\r\n,"Smith, Ann",7b\r\n0A1B2C3D,Bo,7b\r\n,Cy,7b',
    # Findings: a new pupil's line in a roster named by last names only; a
    # stray quote in the first line that made the filled-in file read with
    # another separator.
    "last_names_only": b"\x13" + b"Surname\tFipst name\tClicker\tE-mail\nSmith\tAnn\t12ABCD74\t?@x.example\n",
    "stray_quote_first_line": b"/;" + b"4" * 40 + b'\x00,"Smi44',
}

# ---- outside text: the bytes of a file or a file's name ----

outside_text_seeds = {
    "utf8_bom": b"\xEF\xBB\xBFopen Zo\xC3\xAB\r\nclose\r\n",
    "utf16le_bom": "\ufeffopen \u011aerven\r\nquit\r\n".encode("utf-16-le"),
    "utf16be_bom": "\ufeffkey B\n".encode("utf-16-be"),
    "utf16le_without_bom": "id_code\tname\r\n".encode("utf-16-le"),
    "surrogates": b"\xFF\xFE=\xD8\x00\xDE\x00\xD8x\x00!",
    "windows_1252_second_line": b"ok \xC3\xA9\nRen\xE9e\n",
    "cut_off": b"ab\n\xE2\x82",
    "zeros": bytes(64),
    "escapes_in_a_name": b"7B\n\x1b]0;x\x07\xc2\x9b31m\xE9.csv",
}

for target, seeds in {
    "descriptor_discovery_fuzzer": {name: bytes([layout, split]) + d for name, (layout, split, d) in descriptors.items()},
    "vote_collection_fuzzer": vote_seeds,
    "remote_id_code_fuzzer": id_seeds,
    "int16_text_fuzzer": int16_seeds,
    "lcd_text_fuzzer": lcd_seeds,
    "roster_fuzzer": roster_seeds,
    "outside_text_fuzzer": outside_text_seeds,
}.items():
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    for name, content in seeds.items():
        (folder / name).write_bytes(content)
