#!/usr/bin/env python3
"""Writes the hand-made seed inputs of fuzz/corpus/<target>/.

Each seed is a small input built from an edge case of the format its target
reads, so a campaign starts past the format's first checks and the replay test
of every target runs those cases. Run it from anywhere; it rewrites only the
seeds named here and leaves every other file (crash inputs) alone.
"""
import base64
import pathlib
import struct

CORPUS = pathlib.Path(__file__).resolve().parent / "corpus"


def seed(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data.encode("utf-8") if isinstance(data, str) else data)


# Playlist readers run against this folder (fuzz/playlists/fuzz_folder.h):
#   Lists/a.mp3, Lists/Sub/b.mp3, Music/é.mp3, the playlist being in Lists/.
# "\xE9" below is é in Windows-1252, as 8-bit playlists written on Windows hold it.


def playlist_text_seeds():
    seed("fuzz_m3u_reader", "extended_crlf.m3u",
         b"#EXTM3U\r\n#EXTINF:215,Artist - Title\r\na.mp3\r\n#EXTINF:-1,\r\nSub\\b.mp3\r\n")
    seed("fuzz_m3u_reader", "climbing_windows_1252.m3u",
         b"..\\Music\\\xE9.mp3\n../Music/\xC3\xA9.mp3\n..\n../..\n./a.mp3\nSub\n")
    seed("fuzz_m3u_reader", "drive_and_absolute.m3u",
         b"C:\\Music\\a.mp3\r\n\\\\server\\share\\a.mp3\r\n/tmp\r\n/\r\n\r\n\r\n")
    seed("fuzz_m3u_reader", "cr_inside_and_eof_mark.m3u",
         b"a.\rmp3\r\rSub/b.mp3\n\x1Aa.mp3\n")
    seed("fuzz_m3u_reader", "bom_no_newline.m3u", b"\xEF\xBB\xBFa.mp3")

    seed("fuzz_pls_reader", "numbered_entries.pls",
         b"[playlist]\r\nNumberOfEntries=3\r\nFile1=a.mp3\r\nTitle1=A\r\nLength1=-1\r\n"
         b"File2=\"Sub\\b.mp3\"\r\nFile3=..\\Music\\\xE9.mp3\r\nVersion=2\r\n")
    seed("fuzz_pls_reader", "case_quotes_blanks.pls",
         b"; comment\n[PLAYLIST]\n  file1 =  'a.mp3'  \nFILE2=\"unterminated\nfile3=\n")
    seed("fuzz_pls_reader", "gap_and_two_sections.pls",
         b"[playlist]\nFile1=a.mp3\nFile3=Sub/b.mp3\n[other]\nFile2=a.mp3\n[playlist]\nFile2=a.mp3\n")
    seed("fuzz_pls_reader", "absolute_and_drive.pls",
         b"[playlist]\nFile1=/tmp\nFile2=C:\\a.mp3\nFile3=..\nFile4=Sub\n")

    seed("fuzz_mpc_reader", "numbered_lines.mpcpl",
         b"MPCPLAYLIST\r\n1,type,0\r\n1,filename,a.mp3\r\n2,type,0\r\n2,filename,Sub\\b.mp3\r\n"
         b"3,filename,..\\Music\\\xE9.mp3\r\n")
    seed("fuzz_mpc_reader", "broken_keys.mpcpl",
         b"MPCPLAYLIST\n,filename,a.mp3\n1,filename\n1,FILENAME,a.mp3\n007,filename,a.mp3\n"
         b"4,filename,\n5,filename,/tmp\n")

    doctype = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
               '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n')
    location = "\t\t\t<key>Location</key><string>file://localhost/"
    seed("fuzz_itunes_reader", "library_export.xml",
         doctype + '<plist version="1.0">\n<dict>\n\t<key>Tracks</key>\n\t<dict>\n'
         + location + "tmp/My%20Song.mp3</string>\n"
         + location + "Music/%C3%A9%2520x.mp3</string>\n"
         + location + "folder/</string>\n"
         + "\t</dict>\n</dict>\n</plist>\n")
    seed("fuzz_itunes_reader", "short_escapes.xml",
         location + "a%2</string>\r\n" + location + "%</string>\r\n" + location + "</string>\r\n"
         + location + "%zz%4g.mp3\r\n" + "<key>Location</key><string>file://localhost/</str")

    seed("fuzz_profile_string", "quotes_and_sections.ini",
         "[MISC]section key\r\n[misc]\r\nNOWINAMP = \"Not a list\" \r\n[Playlist]\r\n"
         "File1='a.mp3'\r\nfile1=second\r\nFile2=\"\"\r\nFile3='mixed\"\r\n"
         "NumberOfEntries=  2  \r\n")
    seed("fuzz_profile_string", "long_value.ini",
         "[playlist]\nFile1=\"" + "x" * 2100 + "\"\nFile2=" + "y" * 2047 + "\n")
    seed("fuzz_profile_string", "odd_lines.ini",
         b"no section=1\n[unclosed\nkey=v\n[]\n=empty key\n[ playlist ]\nFile1\n;File2=c\n"
         b"File2==a=b\n[playlist]\nFile2=later\n\x00[x]\n")


def wpl_seeds():
    # Read against lists/{a.mp3, R&B.mp3, sub/b.mp3} with the dictionary of
    # fuzz/playlists/wpl_reader_fuzz.cpp (&amp; &lt; &#47; &#92;).
    head = '<?wpl version="1.0"?>\r\n<smil>\r\n<head><title>List</title></head>\r\n<body>\r\n<seq>\r\n'
    tail = "</seq>\r\n</body>\r\n</smil>\r\n"
    seed("fuzz_wpl_reader", "media_with_entities.wpl",
         head
         + '<media src="R&amp;B.mp3"/>\r\n'
         + '<media src="sub&#92;b.mp3" tid="{01234567-89AB-CDEF-0123-456789ABCDEF}"/>\r\n'
         + '<media src="sub&#47;b.mp3" cid="{00000000-0000-0000-0000-000000000000}" '
           'tid="{11111111-1111-1111-1111-111111111111}"/>\r\n'
         + '<media src="..\\lists\\a.mp3"/>\r\n'
         + tail)
    seed("fuzz_wpl_reader", "broken_media.wpl",
         b'<media src="a.mp3"\n<media src=""/>\n<media src="a.mp3 tid="{\n'
         b'tid="{<media src="a.mp3"/>\n<media src="&unknown;&amp&lt;.mp3"/>\n'
         b'<media src="\xE9.mp3"/>\n<media src="/tmp"/>\n')

    seed("fuzz_entity_translator", "html_dictionary",
         b"&;" + b"&amp;=&\n&lt;=<\r\n&gt;=>\n&#47;=/\r\n&quot;=\"\nno equals\n=empty key\n"
         + b"\x00" + b"R&amp;B &lt;tag&gt; &unknown; &#47;path & lone &amp")
    seed("fuzz_entity_translator", "same_delimiters",
         b"%%" + b"%=percent\n%%=double\n\x00" + b"100% sure, %% and %")
    seed("fuzz_entity_translator", "no_text", b"[]" + b"[a]=A\r\n[b]=")


def fpl_string(text):
    data = text.encode("utf-8") if isinstance(text, str) else text
    return struct.pack("<I", len(data)) + data


def fpl_track(location, groups):
    """A track: its location, the 28 bytes the reader skips, then each group's
    pair count and its key/value strings; a last count of zero ends the track."""
    body = fpl_string(location) + bytes(28)
    for pairs in groups:
        body += struct.pack("<I", len(pairs))
        for key, value in pairs:
            body += fpl_string(key) + fpl_string(value)
    return body + struct.pack("<I", 0)


def fpl_header_rest(count):
    # The target supplies the four signature bytes; these are header bytes 4..27
    # with the track count at byte 20.
    return bytes(16) + struct.pack("<I", count) + bytes(4)


def fpl_seeds():
    two_tracks = (
        fpl_track("file://Sub/b.mp3", [[("Artist", "Some \xe9 one"), ("Title", "B")],
                                       [("tracknumber", "2"), ("date", "1999"), ("codec", "MP3")]])
        + fpl_track("file:///tmp/a.mp3", [[("Album", "X"), ("Genre", "Rock"), ("Comment", "")]])
    )
    seed("fuzz_fpl_file", "two_tracks.fpl", fpl_header_rest(2) + two_tracks)
    seed("fuzz_fpl_file", "count_below_tracks.fpl", fpl_header_rest(1) + two_tracks)
    seed("fuzz_fpl_file", "empty_first_group.fpl",
         fpl_header_rest(1) + fpl_string("file://a.mp3") + bytes(28) + struct.pack("<II", 0, 1)
         + fpl_string("samplerate") + fpl_string("44100") + fpl_string(b"Artist") + fpl_string(b"\xff\xfe"))
    seed("fuzz_fpl_file", "length_past_end.fpl",
         fpl_header_rest(0xFFFFFFFF) + fpl_string("before the first track")
         + struct.pack("<I", 0xFFFFFFF0) + b"file://")

    # The scan looks for "file://" from byte 20 of the file, the four signature
    # bytes included, and reads each location up to a zero byte or 990 bytes.
    seed("fuzz_fpl_scan", "zero_ended_locations.fpl",
         b"file://skipped\x00" + bytes(1) + b"\x10\x00\x00\x00file://Sub/b.mp3\x00\x00\x00"
         + b"file:///tmp/a.mp3\x00file://\xe9.mp3\x00file://")
    seed("fuzz_fpl_scan", "location_past_window.fpl",
         bytes(16) + b"file://" + b"d/" * 600 + b"a.mp3\x00file://a.mp3")


def detection_seeds():
    # The first byte picks the file name: 0 .m3u, 1 .pls, 2 .fpl, 3 .xml, 4 .wpl, 5 .mpcpl.
    seed("fuzz_playlist_detection", "m3u_as_m3u", b"\x00#EXTM3U\r\na.mp3\r\n")
    seed("fuzz_playlist_detection", "bare_entry_first_line", b"\x00a.mp3\nSub\\b.mp3\n")
    seed("fuzz_playlist_detection", "pls_as_pls", b"\x01[playlist]\r\nFile1=a.mp3\r\nNumberOfEntries=1\r\n")
    seed("fuzz_playlist_detection", "fpl_file", b"\x02\xC8\xC8\xC8\x45" + fpl_header_rest(1)
         + fpl_track("file://a.mp3", [[("Title", "A")]]))
    seed("fuzz_playlist_detection", "fpl_scan", b"\x02\xE1\xA0\x9C\x91" + bytes(16) + b"file://a.mp3\x00")
    seed("fuzz_playlist_detection", "itunes_as_xml",
         b'\x03<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" '
         b'"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
         b"<key>Location</key><string>file://localhost/tmp/a%20b.mp3</string>\n")
    seed("fuzz_playlist_detection", "wpl_as_wpl", b'\x04<?wpl version="1.0"?>\n<media src="a.mp3"/>\n')
    seed("fuzz_playlist_detection", "mpc_as_mpcpl", b"\x05MPCPLAYLIST\n1,filename,a.mp3\n")
    seed("fuzz_playlist_detection", "mpc_header_in_pls", b"\x07MPCPLAYLIST\n1,filename,a.mp3\n")


# Tags and MPEG audio.


def id3v1_block(title, artist, album, year, comment, genre, track=None):
    def field(text, size):
        return text[:size].ljust(size, b"\x00")
    if track is None:
        tail = field(comment, 30)
    else:
        tail = field(comment, 28) + b"\x00" + bytes([track])
    return b"TAG" + field(title, 30) + field(artist, 30) + field(album, 30) + field(year, 4) + tail + bytes([genre])


def id3v1_seeds():
    seed("fuzz_id3v1_read", "v11_track_byte",
         b"audio" + id3v1_block(b"Caf\xe9", b"Artist", b"Album", b"2001", b"comment", 17, track=7))
    seed("fuzz_id3v1_read", "v10_full_comment",
         id3v1_block(b"T" * 30, b"A" * 30, b"B" * 30, b"19x9", b"C" * 30, 255))
    seed("fuzz_id3v1_read", "track_byte_zero", id3v1_block(b"", b"", b"", b"", b"x" * 28, 0, track=0))
    seed("fuzz_id3v1_read", "tag_not_at_end", b"TAG" + bytes(130))
    seed("fuzz_id3v1_read", "short", b"TAGshort")


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def frame(version, fid, body, flags=b"\x00\x00", size=None):
    size = len(body) if size is None else size
    if version == 2:
        return fid + size.to_bytes(3, "big") + body
    field = size.to_bytes(4, "big") if version == 3 else syncsafe(size)
    return fid + field + flags + body


def tag(version, frames, flags=0, padding=0, extended=b""):
    area = extended + frames + bytes(padding)
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(area)) + area


def unsynchronise(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] == 0 or data[i + 1] >= 0xE0):
            out.append(0)
    return bytes(out)


UTF16_TEXT = b"\x01\xff\xfeA\x00\xe9\x00"  # encoding 1, little-endian BOM, "Aé"


def id3v2_frame_seeds():
    # The first byte picks the version: 0 → 2.2, 1 → 2.3, 2 → 2.4.
    t = "fuzz_id3v2_frame"
    seed(t, "v22_text", b"\x00" + frame(2, b"TT2", b"\x00Caf\xe9"))
    seed(t, "v22_picture", b"\x00" + frame(2, b"PIC", b"\x00JPG\x03cover\x00\xff\xd8\xff\xe0"))
    seed(t, "v23_utf16_text", b"\x01" + frame(3, b"TIT2", UTF16_TEXT))
    seed(t, "v23_comment", b"\x01" + frame(3, b"COMM", b"\x00engdescription\x00the text"))
    seed(t, "v23_compressed", b"\x01" + frame(3, b"TALB", b"\x00\x00\x00\x10x\x9c", flags=b"\x00\x80"))
    seed(t, "v23_grouped_rating", b"\x01" + frame(3, b"POPM", b"\x07me@x\x00\xc4\x00\x00\x01\x00",
                                                flags=b"\x00\x20"))
    seed(t, "v24_unsync_length", b"\x02" + frame(4, b"APIC",
                                               syncsafe(14) + unsynchronise(b"\x03image/jpeg\x00\x03\x00\xff\xe0"),
                                               flags=b"\x00\x03"))
    seed(t, "v24_user_url", b"\x02" + frame(4, b"WXXX", b"\x03site\x00http://example.invalid/\x01"))
    seed(t, "v24_utf8_counter", b"\x02" + frame(4, b"PCNT", b"\x00\x00\x01\x00\x05"))
    seed(t, "v24_size_past_end", b"\x02" + frame(4, b"TPE1", b"\x03Artist", size=0x7F))


def id3v2_tag_seeds():
    t = "fuzz_id3v2_tag"
    audio = b"\xff\xfb\x10\xc4" + bytes(8)
    seed(t, "v22_frames", tag(2, frame(2, b"TT2", b"\x00Title") + frame(2, b"COM", b"\x00eng\x00Hi")
                                 + frame(2, b"TCO", b"\x00(17)"), padding=8) + audio)
    seed(t, "v22_compressed_flag", tag(2, frame(2, b"TT2", b"\x00T"), flags=0x40))
    v23_frames = frame(3, b"TIT2", UTF16_TEXT) + frame(3, b"APIC", b"\x00image/png\x00\x03\x00\xff\x00\xff\xe0")
    seed(t, "v23_unsync", tag(3, unsynchronise(v23_frames), flags=0x80, padding=4) + audio)
    seed(t, "v23_extended_header",
         tag(3, frame(3, b"TPE1", b"\x00Artist"), flags=0x40, extended=b"\x00\x00\x00\x06" + bytes(6)))
    seed(t, "v24_extended_footer",
         tag(4, frame(4, b"TIT2", b"\x03T\xc3\xa9") + frame(4, b"USLT", b"\x00engX\x00words"),
             flags=0x50, extended=syncsafe(6) + b"\x01\x00") + b"3DI\x04\x00\x10" + bytes(4) + audio)
    seed(t, "v24_frame_flags",
         tag(4, frame(4, b"TALB", b"\x00\x00\x00\x02\x00A", flags=b"\x00\x01")
             + frame(4, b"TXXX", b"\x00grp\x00x", flags=b"\x40\x40")
             + frame(4, b"TCON", b"x\x9c", flags=b"\x00\x08"), padding=16))
    seed(t, "size_past_end", b"ID3\x03\x00\x00" + syncsafe(5000) + frame(3, b"TIT2", b"\x00T"))
    # What rendering for the other version converts: text lists in UTF-8 and
    # UTF-16BE, the recording time, people lists, a frame without a 2.3 form
    # and a cover; and the 2.3 date frames.
    seed(t, "v24_for_v23",
         tag(4, frame(4, b"TPE1", b"\x03A\x00B\xc3\xa9\x00") + frame(4, b"TALB", b"\x02\x04\x16\x00x")
             + frame(4, b"TDRC", b"\x00" + b"2019-05-06T14:30") + frame(4, b"TIPL", b"\x03mix\x00Bo")
             + frame(4, b"TSOP", b"\x00Beatles, The") + frame(4, b"TXXX", b"\x03k\x00v1\x00v2")
             + frame(4, b"APIC", b"\x03image/jpeg\x00\x03\xc3\xa9\x00" + PROGRESSIVE_JPEG)) + audio)
    seed(t, "v23_dates",
         tag(3, frame(3, b"TYER", b"\x001999") + frame(3, b"TDAT", b"\x003112") + frame(3, b"TIME", b"\x002359")
             + frame(3, b"TORY", b"\x001970") + frame(3, b"IPLS", b"\x00a\x00b\x00")) + audio)
    seed(t, "unsupported_version", b"ID3\x05\x00\x00\x00\x00\x00\x00" + audio)


def mpeg_frame(header, length, payload=b""):
    return (header + payload).ljust(length, b"\x00")


def xing(frames, flags=0x0F):
    return b"Xing" + struct.pack(">II", flags, frames) + bytes(100)


def mpeg_search_seeds():
    # The first byte picks where the search starts (modulo the stream size plus one).
    t = "fuzz_mpeg_search"
    mpeg1 = b"\xff\xfb\x14\x44"  # MPEG-1 layer III, 32 kbit/s, 48 kHz, joint stereo: 96 bytes
    mpeg1_mono = b"\xff\xfb\x14\xc4"  # the same in mono, whose Xing header sits earlier
    mpeg2 = b"\xff\xf3\x18\xc4"  # MPEG-2 layer III, 8 kbit/s, 16 kHz, mono: 36 bytes
    three = b"".join(mpeg_frame(mpeg1, 96) for _ in range(3))
    seed(t, "cbr_frames", b"\x00" + three)
    seed(t, "xing_first_frame", b"\x00" + mpeg_frame(mpeg1, 96, bytes(32) + xing(40)[:60]) + three)
    seed(t, "xing_mono_zero_frames", b"\x00" + mpeg_frame(mpeg1_mono, 96, bytes(17) + xing(0)[:60]) + three)
    seed(t, "vbri_first_frame",
         b"\x00" + mpeg_frame(mpeg1, 96, bytes(32) + b"VBRI\x00\x01\x04\x00\x00\x00\x10\x00\x00\x00\x00\x28") + three)
    seed(t, "mpeg2_after_false_syncs",
         b"\x03" + b"\xff\xfb\xff\xff\xe0\x00ID3" + b"".join(mpeg_frame(mpeg2, 36) for _ in range(3)))
    # Free format (bitrate index 0) in layers II and III, a layer II rate that
    # stereo may not use, then layer II mono frames.
    seed(t, "layer2_and_free_format",
         b"\x00" + b"\xff\xfd\x04\xc0" + bytes(8) + b"\xff\xfb\x04\x00" + bytes(8) + b"\xff\xfd\x14\x00"
         + bytes(8) + b"".join(mpeg_frame(b"\xff\xfd\x14\xc0", 96) for _ in range(3)))
    seed(t, "frame_at_end", b"\x00" + bytes(5) + mpeg_frame(mpeg1, 96) + mpeg1)


def target_record_seeds():
    # The record in a target's work folder: a header line, then five NUL-ended fields an entry.
    t = "fuzz_target_record"
    header = b"trackferry made 1\n"
    def entry(kind, size, time, path, source):
        return b"".join(field + b"\0" for field in (kind, size, time, path, source))
    seed(t, "songs_art_folder_playlist",
         header + entry(b"folder", b"0", b"0", b"Blue", b"") + entry(b"song", b"4200", b"1765000000000000000",
         b"Blue/01.mp3", b"/music/Blue/01.flac") + entry(b"art", b"13", b"1765000000000000000", b"Blue/Folder.jpg",
         b"/music/Blue/Folder.jpg") + entry(b"playlist", b"80", b"1765000000000000001", b"mix.m3u", b""))
    seed(t, "paths_leading_out",
         header + entry(b"song", b"1", b"1", b"../x.mp3", b"") + entry(b"song", b"1", b"1", b"/etc/passwd", b"")
         + entry(b"song", b"1", b"1", b"a/./b.mp3", b"") + entry(b"song", b"1", b"1", b"", b""))
    seed(t, "bad_numbers_and_kinds",
         header + entry(b"song", b"-1", b"1", b"a.mp3", b"") + entry(b"tune", b"1", b"1", b"b.mp3", b"")
         + entry(b"song", b"1", b"1x", b"c.mp3", b""))
    seed(t, "cut_short", header + entry(b"song", b"10", b"10", b"a.mp3", b"/m/a.mp3")[:-7])
    seed(t, "no_header", entry(b"song", b"10", b"10", b"a.mp3", b""))


def relay_journal_seeds():
    # The journal of a re-lay in the scratch target of fuzz/copy/relay_journal_fuzz.cpp:
    # a mark, "root" or "rebuild", the folder, the fillers (counted in version 1,
    # counted and named in version 2), then the folder's names, NUL-separated.
    t = "fuzz_relay_journal"
    def journal(*fields):
        return b"\0".join(f.encode() if isinstance(f, str) else f for f in fields)
    v1, v2 = "trackferry relay 1", "trackferry relay 2"
    root = ["a.mp3", "b.mp3", "TF000001.TMP", "tf000002.tmp", "empty.txt", "Album", "link"]
    seed(t, "root_finished", journal(v2, "root", "", "2", "TF000003.TMP", "TF000004.TMP", *root))
    seed(t, "album_rebuilt", journal(v2, "rebuild", "Album", "0", "02.mp3", "01.mp3"))
    seed(t, "old_version_counted_fillers", journal(v1, "root", "", "3", *root))
    seed(t, "old_version_misses_persons_filler_name", journal(v1, "root", "", "2", "a.mp3", "b.mp3", "Album"))
    seed(t, "folder_climbs_out", journal(v2, "rebuild", "..", "0", "stick", "outside"))
    seed(t, "folder_beside_target", journal(v2, "rebuild", "../outside", "0", "keep.mp3", "inner"))
    seed(t, "absolute_folder", journal(v2, "rebuild", "/tmp", "0", "keep.mp3"))
    seed(t, "link_on_the_way", journal(v2, "rebuild", "link/inner", "0", "deep.mp3"))
    seed(t, "work_folder_rebuilt", journal(v2, "rebuild", ".trackferry", "0", "relay", "made"))
    seed(t, "name_with_slash", journal(v2, "root", "", "0", "a.mp3", "../outside/keep.mp3"))
    seed(t, "persons_file_as_filler", journal(v2, "root", "", "1", "a.mp3", "b.mp3"))
    seed(t, "huge_filler_count", journal(v1, "root", "", "1000000000000", "a.mp3"))
    seed(t, "filler_count_past_64_bits", journal(v1, "root", "", "99999999999999999999999", "a.mp3"))
    seed(t, "zero_filled", bytes(512))


def global_gain_seeds():
    # The first byte is the steps (as a signed byte), the rest the audio.
    t = "fuzz_global_gain"
    mpeg1 = b"\xff\xfb\x14\x44"  # MPEG-1 layer III, 32 kbit/s, 48 kHz, joint stereo: 96 bytes
    mpeg1_crc = b"\xff\xfa\x14\x44"  # the same with a CRC after the header
    mpeg2_mono = b"\xff\xf3\x18\xc4"  # MPEG-2 layer III, 8 kbit/s, 16 kHz, mono: 36 bytes
    frames = b"".join(mpeg_frame(mpeg1, 96, bytes([0x80 + i] * 40)) for i in range(3))
    seed(t, "mpeg1_louder", b"\x02" + frames)
    seed(t, "mpeg1_crc_quieter", b"\xfc" + b"".join(mpeg_frame(mpeg1_crc, 96, bytes([0xff] * 40)) for _ in range(3)))
    seed(t, "mpeg2_mono_clamped", b"\x7f" + b"".join(mpeg_frame(mpeg2_mono, 36, bytes([0xff] * 20)) for _ in range(3)))
    lame = b"LAME3.100" + bytes(25) + b"\x12\x34"
    seed(t, "lame_frame_then_audio", b"\x01" + mpeg_frame(mpeg1, 96, bytes(32) + b"Info" + bytes(4) + lame) + frames)
    seed(t, "free_format", b"\x01" + b"\xff\xfb\x04\x44" + bytes(40))
    seed(t, "cut_short", b"\x01" + frames[:-50])


# 16x8 progressive and 8x8 CMYK (Adobe, inverted) JPEGs, left half red, right half blue.
PROGRESSIVE_JPEG = base64.b64decode(
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMU"
    "FRUVDA8XGBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
    "FBQUFBQUFBT/wgARCAAIABADASIAAhEBAxEB/8QAFgABAQEAAAAAAAAAAAAAAAAAAAYH/8QAFQEBAQAAAAAAAAAAAAAAAAAABgf/"
    "2gAMAwEAAhADEAAAAc5gRxRv/8QAFBABAAAAAAAAAAAAAAAAAAAAEP/aAAgBAQABBQI//8QAGBEAAgMAAAAAAAAAAAAAAAAAAAdE"
    "gsL/2gAIAQMBAT8BYcW+T//EABgRAAIDAAAAAAAAAAAAAAAAAAAHRILC/9oACAECAQE/AVlMps//xAAUEAEAAAAAAAAAAAAAAAAA"
    "AAAQ/9oACAEBAAY/Aj//xAAUEAEAAAAAAAAAAAAAAAAAAAAQ/9oACAEBAAE/IT//2gAMAwEAAgADAAAAEIf/xAAUEQEAAAAAAAAA"
    "AAAAAAAAAAAA/9oACAEDAQE/EG//xAAUEQEAAAAAAAAAAAAAAAAAAAAA/9oACAECAQE/EFf/xAAUEAEAAAAAAAAAAAAAAAAAAAAQ"
    "/9oACAEBAAE/ED//2Q==")
CMYK_JPEG = base64.b64decode(
    "/9j/7gAOQWRvYmUAZAAAAAAC/9sAQwADAgIDAgIDAwMDBAMDBAUIBQUEBAUKBwcGCAwKDAwLCgsLDQ4SEA0OEQ4LCxAWEBETFBUV"
    "FQwPFxgWFBgSFBUU/9sAQwEDBAQFBAUJBQUJFA0LDRQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQU"
    "FBQUFBQU/8AAFAgACAAIBAEiAAIRAQMRAQQiAP/EAB8AAAEFAQEBAQEBAAAAAAAAAAABAgMEBQYHCAkKC//EALUQAAIBAwMCBAMF"
    "BQQEAAABfQECAwAEEQUSITFBBhNRYQcicRQygZGhCCNCscEVUtHwJDNicoIJChYXGBkaJSYnKCkqNDU2Nzg5OkNERUZHSElKU1RV"
    "VldYWVpjZGVmZ2hpanN0dXZ3eHl6g4SFhoeIiYqSk5SVlpeYmZqio6Slpqeoqaqys7S1tre4ubrCw8TFxsfIycrS09TV1tfY2drh"
    "4uPk5ebn6Onq8fLz9PX29/j5+v/EAB8BAAMBAQEBAQEBAQEAAAAAAAABAgMEBQYHCAkKC//EALURAAIBAgQEAwQHBQQEAAECdwAB"
    "AgMRBAUhMQYSQVEHYXETIjKBCBRCkaGxwQkjM1LwFWJy0QoWJDThJfEXGBkaJicoKSo1Njc4OTpDREVGR0hJSlNUVVZXWFlaY2Rl"
    "ZmdoaWpzdHV2d3h5eoKDhIWGh4iJipKTlJWWl5iZmqKjpKWmp6ipqrKztLW2t7i5usLDxMXGx8jJytLT1NXW19jZ2uLj5OXm5+jp"
    "6vLz9PX29/j5+v/aAA4EAQACEQMRBAAAPwD7H+FP/MV/7Zf+z0UUV/Dnjd/yX+Y/9wv/AEzTPlPB/wD5IjAf9xf/AE9UP1Tooor/"
    "2Q==")


def cover_picture_seeds():
    # The first byte picks the bound of the long side (1 + its value).
    t = "fuzz_cover_picture"
    seed(t, "progressive_shrunk", b"\x07" + PROGRESSIVE_JPEG)
    seed(t, "progressive_kept", b"\xff" + PROGRESSIVE_JPEG)
    seed(t, "cmyk_to_one_pixel", b"\x00" + CMYK_JPEG)
    seed(t, "cut_in_scan_data", b"\x03" + PROGRESSIVE_JPEG[:len(PROGRESSIVE_JPEG) * 3 // 4])


def device_copy_seeds():
    # The first byte picks the tag form (bit 0: ID3v2.3 with ID3v1) and the
    # picture rule (bits 1-2: keep, baseline, remove); the rest is the song.
    t = "fuzz_device_copy"
    audio = b"\xff\xfb\x10\xc4" + bytes(200)
    v1 = id3v1_block(b"Caf\xe9", b"Artist", b"Album", b"2001", b"comment", 17, track=7)
    v24 = tag(4, frame(4, b"TIT2", b"\x03T\xc3\xa9") + frame(4, b"TDRC", b"\x002019-05-06")
              + frame(4, b"TRCK", b"\x003/12"), padding=8)
    seed(t, "v24_with_id3v1_as_they_are", b"\x00" + v24 + audio + v1)
    seed(t, "v24_made_id3v1", b"\x01" + v24 + audio)
    seed(t, "v23_cover_baseline", b"\x03" + tag(3, frame(3, b"TIT2", b"\x00T")
                                               + frame(3, b"APIC", b"\x00image/jpeg\x00\x03\x00" + PROGRESSIVE_JPEG))
         + audio)
    seed(t, "v22_cover_removed", b"\x05" + tag(2, frame(2, b"TT2", b"\x00T")
                                              + frame(2, b"PIC", b"\x00JPG\x03\x00" + PROGRESSIVE_JPEG)) + audio)
    seed(t, "v24_footer", b"\x00" + tag(4, frame(4, b"TIT2", b"\x00T"), flags=0x10)
         + b"3DI\x04\x00\x10" + syncsafe(12) + audio)
    seed(t, "damaged_frame", b"\x01" + tag(3, frame(3, b"TIT2", b"\x00T", size=4096)) + audio + v1)
    seed(t, "size_past_end", b"\x01" + b"ID3\x03\x00\x00" + syncsafe(5000) + frame(3, b"TIT2", b"\x00T"))
    seed(t, "tag_in_the_last_bytes_only", b"\x01TAG" + bytes(60))


# The copy planner: four bytes of choices (pass, switches, longest name, files
# per folder; see fuzz/copy/copy_plan_fuzz.cpp), then lines: "e" an entry
# (path under the music folder, a tab and its tag value), "x" a file and "d" a
# folder the target holds already.
DEVICE, ASCII, OVERWRITE, REPLACE, NUMBERED, IN_FOLDER, CP1252, BACKSLASH = (1 << n for n in range(8))


def plan_input(pass_, switches, longest, per_folder, lines):
    return bytes([pass_, switches, longest, per_folder]) + "\n".join(lines).encode("utf-8", "surrogateescape")


def copy_plan_seeds():
    t = "fuzz_copy_plan"
    odd = ["eA/01 Intro.mp3\tRock", "eB/01 Intro.mp3\tRock", "eB/01 intro.MP3\trock",
           "eC/What?.mp3\tAC/DC", "eC/con.mp3\t..\\..\\x", "eD/Sigur Rós – Ágætis.mp3\tSigur Rós",
           "eE/trailing dot. \t.hidden", "eE/line\rbreak.mp3", "eA/01 Intro.mp3\tRock", "e../escape.mp3\t/abs"]
    seed(t, "copy_all_on_a_stick", plan_input(0, DEVICE, 0, 0, odd))
    seed(t, "playlist_car_stereo", plan_input(1, DEVICE | ASCII | CP1252 | BACKSLASH, 60, 0, odd))
    seed(t, "selected_kept_names", plan_input(2, 0, 0, 0, odd))
    seed(t, "by_album_full_folders", plan_input(3, DEVICE | ASCII, 28, 2,
                                                odd + ["eF/%02d Song.mp3\tRock" % n for n in range(1, 8)]))
    seed(t, "by_album_target_holds_files", plan_input(3, DEVICE | OVERWRITE, 0, 0,
                                                      odd + ["xRock/01 Intro.mp3", "x01 intro.mp3", "dAC_DC",
                                                             "xWhat_.mp3", "xrock"]))
    seed(t, "tree_numbered_in_a_folder", plan_input(4, DEVICE | NUMBERED | IN_FOLDER, 12, 1, odd))
    seed(t, "flat_replacing", plan_input(5, REPLACE, 0, 3, odd + ["x01 Intro.mp3", "xWhat?.mp3"]))
    seed(t, "album_short_names", plan_input(6, DEVICE | ASCII, 3, 1, odd))
    seed(t, "numbered_device_names", plan_input(7, DEVICE, 0, 0, odd))
    seed(t, "playlist_backslash_kept_names", plan_input(1, BACKSLASH, 0, 0, odd + ["eG/back\\slash.mp3"]))


# Audio summaries of FLAC, Ogg (Vorbis and Opus) and WAV files: the whole file.
def flac_ogg_wav_seeds():
    def le32(n):
        return struct.pack("<I", n)

    def vorbis_comment(entries, count=None):
        body = le32(6) + b"vendor" + le32(len(entries) if count is None else count)
        return body + b"".join(le32(len(e)) + e for e in entries)

    def audio(n):
        return bytes((i * 7 + i // 251) & 0xFF for i in range(n))

    def block(kind, body, last=False):
        return bytes([kind | (0x80 if last else 0)]) + len(body).to_bytes(3, "big") + body

    def stream_info(rate, channels, samples):
        return block(0, bytes(10) + ((rate << 44) | ((channels - 1) << 41) | (15 << 36) | samples)
                     .to_bytes(8, "big") + bytes(16))

    t = "fuzz_flac_summary"
    picture = struct.pack(">I", 3) + struct.pack(">I", 10) + b"image/jpeg" + struct.pack(">IIIIII", 0, 1, 1, 24, 0, 4) \
        + b"\xff\xd8\xff\xd9"
    flac = (b"fLaC" + stream_info(44100, 2, 441000) + block(3, b"\xff" * 18)
            + block(4, vorbis_comment([b"ARTIST=One", b"artist=Two", b"TITLE=Caf\xe9", b"YEAR=1999",
                                       b"DESCRIPTION=About", b"NOEQUALS"]))
            + block(6, picture) + block(1, bytes(32), last=True) + audio(2000))
    seed(t, "id3_head_comment_picture", tag(3, frame(3, b"TIT2", b"\x00Head"), padding=8) + flac)
    seed(t, "cut_in_comment", flac[:70])
    seed(t, "comment_count_past_block",
         b"fLaC" + stream_info(96000, 6, 0x900000000) + block(4, vorbis_comment([b"A=b"], 0xFFFFFFFF), last=True))

    def ogg_pages(serial, packets, granule, first=False, per_page=255):
        lacing, data = [], b"".join(packets)
        for p in packets:
            lacing += [255] * (len(p) // 255) + [len(p) % 255]
        out, at, i, continued = b"", 0, 0, False
        while i < len(lacing):
            table = lacing[i:i + per_page]
            length = sum(table)
            flags = (1 if continued else 0) | (2 if first and i == 0 else 0)
            page_granule = granule if any(v < 255 for v in table) else -1
            out += (b"OggS\x00" + bytes([flags]) + struct.pack("<qIII", page_granule, serial, 0, 0)
                    + bytes([len(table)] + table) + data[at:at + length])
            continued, i, at = table[-1] == 255, i + len(table), at + length
        return out

    t = "fuzz_ogg_summary"
    vorbis_id = b"\x01vorbis" + le32(0) + b"\x02" + le32(44100) + le32(0) + le32(128000) + le32(0) + b"\xb8\x01"
    comment = b"\x03vorbis" + vorbis_comment([b"TITLE=" + b"x" * 600, b"DATE=2001", b"Genre=Rock"]) + b"\x01"
    vorbis = (ogg_pages(7, [vorbis_id], 0, first=True) + ogg_pages(7, [comment, b"\x05vorbis" + audio(300)], 0,
                                                                   per_page=2)
              + ogg_pages(7, [audio(1000)], 44100 * 3))
    seed(t, "vorbis_comment_across_pages", vorbis)
    seed(t, "vorbis_cut_in_comment", vorbis[:120])
    opus_head = b"OpusHead\x01\x02" + struct.pack("<HIhB", 312, 48000, 0, 0)
    opus_tags = b"OpusTags" + vorbis_comment([b"METADATA_BLOCK_PICTURE=" + b"A" * 1500, b"ARTIST=Artist",
                                              b"COMMENT=Nice"])
    seed(t, "opus_picture_other_stream",
         ogg_pages(9, [opus_head], 0, first=True) + ogg_pages(8, [b"\x80theora" + bytes(40)], 0, first=True)
         + ogg_pages(9, [opus_tags], 0) + ogg_pages(9, [audio(500)], 48312) + ogg_pages(8, [audio(300)], 99))

    t = "fuzz_wav_summary"

    def chunk(cid, body, size=None):
        return cid + le32(len(body) if size is None else size) + body + (b"\x00" if len(body) % 2 else b"")

    fmt = chunk(b"fmt ", struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8))
    info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Caf\xe9\x00") + chunk(b"IART", b"One")
                 + chunk(b"IART", b"Two") + chunk(b"ICRD", b"2001") + chunk(b"ICMT", b"odd"))
    id3 = chunk(b"id3 ", tag(3, frame(3, b"TALB", b"\x00Album") + frame(3, b"TCON", b"\x00(17)")))

    def riff(chunks):
        return b"RIFF" + le32(4 + len(chunks)) + b"WAVE" + chunks

    list_and_id3 = riff(fmt + info + id3 + chunk(b"data", audio(3000)))
    seed(t, "list_and_id3", list_and_id3)
    seed(t, "data_first_capital_id3",
         riff(chunk(b"data", audio(1000)) + chunk(b"ID3 ", id3[8:]) + fmt))
    seed(t, "cut_in_list", list_and_id3[:60])


# Audio summaries of MP4 (AAC, ALAC) and ASF (WMA) files: the whole file.
def mp4_asf_seeds():
    import uuid

    def box(kind, body):
        return struct.pack(">I", 8 + len(body)) + kind + body

    def large_box(kind, body):
        return struct.pack(">I", 1) + kind + struct.pack(">Q", 16 + len(body)) + body

    def full_box(kind, body, version=0):
        return box(kind, struct.pack(">I", version << 24) + body)

    def descriptor(tag, body):
        return bytes([tag, 0x80, 0x80, 0x80, len(body)]) + body

    def sound_entry(kind, rate, codec_box):
        return box(kind, bytes(6) + struct.pack(">H", 1) + bytes(8)
                   + struct.pack(">HHHHI", 2, 16, 0, 0, rate << 16) + codec_box)

    def track(handler, entry, timescale=44100, duration=441000, version=0):
        timing = (bytes(16) + struct.pack(">IQ", timescale, duration) if version == 1
                  else bytes(8) + struct.pack(">II", timescale, duration))
        table = box(b"stbl", full_box(b"stsd", struct.pack(">I", 1) + entry) + full_box(b"stsz", bytes(8)))
        return box(b"trak", box(b"mdia", full_box(b"mdhd", timing + bytes(4), version)
                                + full_box(b"hdlr", bytes(4) + handler + bytes(13)) + box(b"minf", table)))

    def data(value, kind=1):
        return box(b"data", struct.pack(">II", kind, 0) + value)

    mdir = full_box(b"hdlr", bytes(4) + b"mdir" + bytes(13))

    def tag_items(items):
        return box(b"udta", full_box(b"meta", mdir + box(b"ilst", items)))

    t = "fuzz_mp4_summary"
    ftyp = box(b"ftyp", b"M4A \x00\x00\x00\x00M4A mp42isom")
    mvhd = full_box(b"mvhd", bytes(8) + struct.pack(">II", 1000, 10000) + bytes(80))
    esds = full_box(b"esds", descriptor(3, b"\x00\x01\x00" + descriptor(
        4, b"\x40\x15" + bytes(3) + struct.pack(">II", 320000, 128000) + descriptor(5, b"\x12\x10"))
        + descriptor(6, b"\x02")))
    aac = track(b"soun", sound_entry(b"mp4a", 44100, esds))
    alac = track(b"soun", sound_entry(b"alac", 0, full_box(
        b"alac", struct.pack(">IBBBBBBHIII", 4096, 0, 24, 40, 10, 14, 2, 255, 0, 0, 96000))), 96000, 960000, 1)
    tags = tag_items(box(b"\xa9nam", data("Tïtle".encode())) + box(b"\xa9ART", data(b"One") + data(b"Two"))
                     + box(b"\xa9day", data(b"2019")) + box(b"\xa9cmt", data(b"\xff\xfe not UTF-8")))
    mdat = box(b"mdat", bytes(64))
    seed(t, "aac_movie_first", ftyp + box(b"moov", mvhd + aac + tags) + mdat)
    seed(t, "alac_movie_at_end", ftyp + box(b"free", b"") + mdat + box(b"moov", mvhd + alac + tags))
    seed(t, "large_sizes_genre_number_cover",
         ftyp + large_box(b"mdat", bytes(64)) + large_box(b"moov", mvhd + aac + tag_items(
             box(b"gnre", data(struct.pack(">H", 18), 0)) + box(b"covr", data(b"\xff\xd8\xff\xe0" + bytes(60), 13))
             + box(b"\xa9gen", data(b"Jazz")))))
    seed(t, "text_track_quicktime_meta",
         ftyp + box(b"moov", mvhd + track(b"text", box(b"tx3g", bytes(40))) + aac + box(
             b"udta", box(b"meta", mdir + box(b"ilst", box(b"\xa9alb", data(b"Album")))) + bytes(4)))
         + struct.pack(">I", 0) + b"mdat" + bytes(32))
    seed(t, "cut_in_movie", (ftyp + mdat + box(b"moov", mvhd + aac + tags))[:-20])

    def guid(text):
        return uuid.UUID(text).bytes_le

    def asf_object(kind, body):
        return guid(kind) + struct.pack("<Q", 24 + len(body)) + body

    def utf16(text):
        return text.encode("utf-16-le", "surrogatepass") + b"\x00\x00"

    def header(objects, count):
        return guid("75B22630-668E-11CF-A6D9-00AA0062CE6C") + struct.pack("<QIBB", 30 + len(objects), count, 1, 2) \
            + objects

    def file_properties(play, preroll):
        return asf_object("8CABDCA1-A947-11CF-8EE4-00C00C205365", bytes(16) + struct.pack(
            "<QQQQQQIIII", 0, 0, 0, play, play, preroll, 2, 3200, 3200, 128000))

    def stream(kind, fmt):
        return asf_object("B7DC0791-A9B7-11CF-8EE6-00C00C205365", guid(kind) + bytes(16)
                          + struct.pack("<QIIHI", 0, len(fmt), 0, 1, 0) + fmt)

    def audio(bytes_per_second):
        return stream("F8699E40-5B4D-11CF-A8FD-00805F5C442B",
                      struct.pack("<HHIIHHH", 0x161, 2, 44100, bytes_per_second, 2973, 16, 10) + bytes(10))

    def description(title, author, comment):
        texts = [utf16(title), utf16(author), utf16("(c)"), utf16(comment), utf16("")]
        return asf_object("75B22633-668E-11CF-A6D9-00AA0062CE6C",
                          struct.pack("<5H", *map(len, texts)) + b"".join(texts))

    def descriptor_of(name, kind, value):
        name = utf16(name)
        return struct.pack("<H", len(name)) + name + struct.pack("<HH", kind, len(value)) + value

    def extended(descriptors):
        return asf_object("D2D0A440-E307-11D2-97F0-00A0C95EA850",
                          struct.pack("<H", len(descriptors)) + b"".join(descriptors))

    t = "fuzz_asf_summary"
    data_object = asf_object("75B22636-668E-11CF-A6D9-00AA0062CE6C", bytes(50))
    properties = file_properties(130_000_000, 3000)
    seed(t, "all_tags", header(properties + audio(16000) + description("Tïtle", "Artist", "Comment") + extended([
        descriptor_of("WM/AlbumTitle", 0, utf16("Album")), descriptor_of("WM/Year", 0, utf16("2019")),
        descriptor_of("WM/Genre", 0, utf16("Rock")), descriptor_of("WM/Genre", 0, utf16("Pop"))]), 4) + data_object)
    seed(t, "picture_extension_surrogates", header(
        stream("BC19EFC0-5B4D-11CF-A8FD-00805F5C442B", bytes(40)) + audio(16000) + properties
        + asf_object("5FBF03B5-A92E-11CF-8EE3-00C00C205365", bytes(18) + struct.pack("<I", 0))
        + description("A\ud800", "\udc00B", "") + extended([
            descriptor_of("WM/Picture", 1, b"\x03" + struct.pack("<I", 64) + bytes(64)),
            descriptor_of("WM/Year", 3, struct.pack("<I", 2019)), descriptor_of("WM/Genre", 0, utf16("Jazz"))]), 6)
        + data_object)
    seed(t, "no_average_long_preroll", header(file_properties(10_000_000, 3000) + audio(0), 2) + data_object)
    seed(t, "cut_in_header", (header(properties + audio(16000) + description("T", "A", "C"), 3))[:150])


if __name__ == "__main__":
    playlist_text_seeds()
    wpl_seeds()
    fpl_seeds()
    detection_seeds()
    id3v1_seeds()
    id3v2_frame_seeds()
    id3v2_tag_seeds()
    mpeg_search_seeds()
    global_gain_seeds()
    target_record_seeds()
    relay_journal_seeds()
    cover_picture_seeds()
    device_copy_seeds()
    copy_plan_seeds()
    flac_ogg_wav_seeds()
    mp4_asf_seeds()
