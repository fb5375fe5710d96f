#!/usr/bin/env python3
"""A second, deliberately plain scorer that the scoring tests compare with.

It scores the way the scoring rules read, step by step, and works the
correlation in exact rational arithmetic, rounding wherever the program's
arithmetic rounds: to 64 significant bits for an x87 extended intermediate
and to 24 bits for a 32-bit float.

Reads requests from standard input, one per line, and answers each on one line:
  K                                   -> K <key> <male> <female> <combined> <profiles>
  R <gender> <responses> <12 scores>  -> R <source> <normgroup> <raw x12> <male x12>
                                         <female x12> <combined x12> <similarity x12>
                                         <order x12> <NOF> <POF> <RCI>
  C <n> <step> <x1..xn> <y1..yn>      -> C <r>
  S <n> <v1..vn>                      -> S <order x n>
Gender and responses are hex-encoded bytes ("-" for empty); real numbers are
written and read in C99 hexadecimal notation.
"""
import math
import sys
from fractions import Fraction

SCORING_KEY = [
    [972, 982, 992, 1002, 1012, 1022, 1092, 1102, 1112, 1122, 1132, 1142, 1212, 1222, 1232, 1242, 1252, 1262, 1332, 1342, 1352, 1362, 1372, 1382],
    [72, 82, 92, 102, 112, 122, 192, 202, 212, 222, 232, 242, 312, 322, 332, 342, 352, 362, 432, 442, 452, 462, 472, 482],
    [11, 71, 131, 191, 251, 311, 371, 431, 491, 551, 611, 671, 731, 791, 851, 911, 971, 1031, 1091, 1151, 1211, 1271, 1331, 1391],
    [31, 91, 151, 211, 271, 331, 391, 451, 511, 571, 631, 691, 751, 811, 871, 931, 991, 1051, 1111, 1171, 1231, 1291, 1351, 1411],
    [552, 562, 572, 582, 592, 602, 672, 682, 692, 702, 712, 722, 792, 802, 812, 822, 832, 842, 912, 922, 932, 942, 952, 962],
    [21, 81, 141, 201, 261, 321, 381, 441, 501, 561, 621, 681, 741, 801, 861, 921, 981, 1041, 1101, 1161, 1221, 1281, 1341, 1401],
    [41, 101, 161, 221, 281, 341, 401, 461, 521, 581, 641, 701, 761, 821, 881, 941, 1001, 1061, 1121, 1181, 1241, 1301, 1361, 1421],
    [51, 111, 171, 231, 291, 351, 411, 471, 531, 591, 651, 711, 771, 831, 891, 951, 1011, 1071, 1131, 1191, 1251, 1311, 1371, 1431],
    [1032, 1042, 1052, 1062, 1072, 1082, 1152, 1162, 1172, 1182, 1192, 1202, 1272, 1282, 1292, 1302, 1312, 1322, 1392, 1402, 1412, 1422, 1432, 1442],
    [492, 502, 512, 522, 532, 542, 612, 622, 632, 642, 652, 662, 732, 742, 752, 762, 772, 782, 852, 862, 872, 882, 892, 902],
    [12, 22, 32, 42, 52, 62, 132, 142, 152, 162, 172, 182, 252, 262, 272, 282, 292, 302, 372, 382, 392, 402, 412, 422],
    [61, 121, 181, 241, 301, 361, 421, 481, 541, 601, 661, 721, 781, 841, 901, 961, 1021, 1081, 1141, 1201, 1261, 1321, 1381, 1441],
]

MALE_NORMS = [
    [1, 2, 3, 6, 11, 16, 23, 29, 35, 42, 49, 57, 64, 70, 76, 82, 87, 91, 93, 95, 97, 98, 99, 100, 100],
    [1, 1, 1, 2, 4, 6, 8, 12, 17, 24, 32, 39, 48, 57, 65, 74, 82, 88, 93, 95, 97, 99, 99, 100, 100],
    [1, 1, 3, 5, 9, 14, 19, 26, 32, 38, 45, 52, 58, 64, 69, 74, 78, 81, 84, 87, 90, 93, 95, 98, 99],
    [0, 1, 1, 2, 3, 4, 7, 10, 14, 20, 26, 32, 38, 45, 52, 60, 67, 74, 81, 87, 91, 94, 97, 99, 100],
    [1, 2, 4, 6, 10, 15, 20, 27, 35, 44, 52, 59, 67, 74, 79, 83, 87, 90, 93, 96, 97, 98, 99, 100, 100],
    [1, 1, 2, 4, 6, 9, 15, 20, 27, 37, 45, 53, 61, 68, 75, 81, 86, 90, 92, 95, 96, 98, 100, 100, 100],
    [1, 3, 6, 10, 15, 21, 27, 34, 42, 49, 56, 63, 69, 73, 76, 80, 83, 87, 90, 92, 94, 96, 97, 98, 100],
    [1, 1, 1, 2, 5, 9, 15, 21, 29, 38, 47, 58, 67, 75, 81, 86, 90, 93, 96, 97, 99, 100, 100, 100, 100],
    [1, 1, 2, 4, 7, 11, 16, 21, 27, 33, 40, 47, 55, 63, 71, 78, 83, 87, 91, 93, 96, 98, 99, 100, 100],
    [1, 2, 2, 4, 6, 8, 10, 14, 18, 21, 24, 28, 33, 38, 43, 48, 54, 60, 67, 73, 79, 85, 91, 96, 100],
    [1, 2, 4, 5, 7, 9, 10, 12, 15, 18, 20, 23, 27, 34, 41, 49, 57, 65, 73, 81, 88, 93, 97, 99, 100],
    [1, 1, 1, 2, 3, 5, 7, 10, 13, 18, 23, 29, 36, 43, 50, 57, 63, 69, 76, 82, 87, 93, 97, 99, 100],
]

FEMALE_NORMS = [
    [1, 1, 2, 3, 5, 8, 11, 15, 20, 25, 31, 38, 44, 51, 57, 62, 68, 74, 79, 83, 87, 90, 94, 97, 99],
    [1, 1, 2, 4, 8, 12, 17, 23, 30, 37, 45, 53, 60, 67, 74, 80, 86, 90, 93, 97, 99, 99, 100, 100, 100],
    [0, 1, 1, 2, 4, 5, 8, 11, 15, 20, 24, 29, 37, 43, 49, 55, 61, 66, 72, 78, 83, 88, 92, 95, 98],
    [0, 0, 1, 2, 4, 6, 9, 12, 16, 20, 26, 32, 39, 47, 56, 64, 71, 78, 84, 89, 93, 96, 98, 100, 100],
    [1, 1, 2, 3, 5, 8, 12, 18, 25, 33, 40, 47, 53, 60, 67, 73, 79, 85, 89, 93, 96, 98, 99, 100, 100],
    [0, 1, 1, 1, 2, 3, 5, 7, 10, 13, 17, 23, 29, 35, 42, 50, 58, 66, 73, 80, 85, 91, 95, 98, 100],
    [1, 2, 2, 4, 6, 9, 12, 16, 20, 23, 27, 32, 38, 45, 51, 56, 62, 67, 73, 78, 83, 88, 91, 95, 99],
    [0, 1, 1, 2, 2, 4, 6, 10, 14, 20, 27, 35, 43, 51, 59, 68, 76, 82, 88, 92, 95, 98, 99, 100, 100],
    [1, 3, 5, 9, 13, 18, 24, 31, 39, 46, 52, 59, 66, 71, 76, 81, 84, 88, 91, 93, 95, 97, 99, 100, 100],
    [2, 6, 13, 19, 27, 35, 43, 49, 54, 60, 66, 71, 76, 80, 84, 87, 89, 91, 94, 95, 96, 98, 99, 100, 100],
    [1, 3, 5, 8, 12, 18, 23, 30, 38, 45, 53, 60, 67, 74, 79, 83, 88, 92, 94, 95, 97, 98, 99, 100, 100],
    [0, 1, 3, 5, 8, 12, 18, 26, 36, 44, 51, 58, 64, 71, 77, 83, 87, 90, 92, 95, 97, 99, 100, 100, 100],
]

COMBINED_NORMS = [
    [1, 1, 3, 5, 8, 12, 17, 22, 27, 33, 40, 47, 54, 61, 67, 72, 78, 82, 86, 89, 92, 94, 97, 98, 100],
    [1, 1, 2, 3, 6, 9, 13, 18, 24, 31, 38, 46, 54, 62, 70, 77, 84, 89, 93, 96, 98, 99, 100, 100, 100],
    [1, 1, 2, 4, 6, 9, 13, 18, 24, 29, 34, 41, 48, 54, 59, 65, 69, 74, 78, 83, 87, 90, 94, 96, 99],
    [0, 1, 1, 2, 3, 5, 8, 11, 15, 20, 26, 32, 39, 46, 54, 62, 69, 76, 82, 88, 92, 95, 98, 99, 100],
    [1, 1, 3, 4, 8, 11, 16, 23, 30, 39, 46, 53, 60, 67, 73, 78, 83, 88, 91, 94, 97, 98, 99, 100, 100],
    [1, 1, 2, 3, 4, 6, 10, 14, 19, 25, 31, 38, 45, 52, 59, 66, 72, 78, 83, 87, 91, 95, 98, 99, 100],
    [1, 2, 4, 7, 11, 15, 20, 25, 31, 36, 42, 47, 53, 59, 64, 68, 73, 77, 81, 85, 89, 92, 94, 97, 99],
    [1, 1, 1, 2, 4, 6, 10, 15, 22, 29, 37, 46, 55, 63, 70, 77, 83, 88, 92, 95, 97, 99, 100, 100, 100],
    [1, 2, 4, 6, 10, 15, 20, 26, 33, 40, 46, 53, 60, 67, 74, 79, 84, 88, 91, 93, 96, 98, 99, 100, 100],
    [1, 4, 8, 11, 16, 21, 27, 31, 36, 40, 45, 50, 54, 59, 63, 67, 71, 76, 80, 84, 88, 92, 95, 98, 100],
    [1, 2, 4, 6, 9, 13, 17, 21, 26, 31, 37, 42, 47, 54, 60, 66, 72, 78, 83, 88, 92, 96, 98, 99, 100],
    [1, 1, 2, 4, 6, 9, 12, 18, 25, 31, 37, 44, 50, 57, 63, 70, 75, 80, 84, 88, 92, 96, 98, 100, 100],
]

OCCUPATIONAL_PROFILES = [
    [99, 76, 42, 12, 62, 69, 27, 34, 66, 66, 8, 14],
    [76, 97, 34, 24, 73, 42, 1, 16, 54, 73, 58, 66],
    [14, 82, 99, 54, 31, 50, 66, 84, 21, 14, 27, 27],
    [10, 58, 66, 99, 21, 27, 58, 54, 24, 24, 50, 58],
    [76, 42, 46, 21, 99, 46, 50, 58, 42, 31, 16, 18],
    [27, 69, 82, 69, 31, 92, 96, 58, 18, 6, 24, 12],
    [21, 58, 66, 58, 24, 84, 99, 69, 24, 14, 27, 16],
    [27, 62, 84, 50, 31, 76, 98, 88, 14, 10, 18, 24],
    [84, 21, 8, 24, 58, 46, 14, 21, 99, 79, 58, 54],
    [66, 21, 12, 46, 54, 21, 5, 24, 79, 97, 84, 84],
    [58, 14, 14, 42, 58, 24, 6, 34, 69, 88, 97, 84],
    [31, 24, 31, 38, 31, 10, 21, 46, 54, 84, 88, 99],
]

def round_bits(q, bits):
    """q rounded to the nearest value with `bits` significant bits, ties to even."""
    if isinstance(q, int) and abs(q).bit_length() <= bits:
        return q  # an integer that fits: most of the sums
    q = Fraction(q)
    if q == 0:
        return Fraction(0)
    d = q.denominator
    if d & (d - 1) == 0 and abs(q.numerator).bit_length() <= bits:
        return q  # already representable
    sign = -1 if q < 0 else 1
    a = abs(q)
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Fraction(2) ** e > a:
        e -= 1
    # now 2^e <= a < 2^(e+1)
    unit = Fraction(2) ** (e - bits + 1)
    scaled = a / unit
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    return sign * m * unit


def ext(q):
    return round_bits(q, 64)


def f32(q):
    return round_bits(q, 24)


def sqrt_ext(a):
    """Square root of a >= 0 rounded to 64 significant bits."""
    a = Fraction(a)
    if a == 0:
        return Fraction(0)
    # choose s so that sqrt(a) * 2^s has 64 bits before the point
    e = (a.numerator.bit_length() - a.denominator.bit_length()) // 2
    s = 64 - e + 1
    b = a * Fraction(4) ** s
    m = math.isqrt(b.numerator // b.denominator)
    half = Fraction(2 * m + 1, 2)
    if b > half * half or (b == half * half and m % 2 == 1):
        m += 1
    return ext(Fraction(m) / Fraction(2) ** s)


def correlate(x, y, n, step):
    sx = sy = sxy = sxx = syy = 0
    for i in range(n):
        sx = f32(ext(sx + x[i]))
        sy = f32(ext(sy + y[i]))
        sxy = f32(ext(sxy + x[i] * y[i]))
        sxx = f32(ext(sxx + x[i] * x[i]))
        syy = f32(ext(syy + y[i] * y[i]))
    vx = max(ext(ext(n * sxx) - ext(sx * sx)), Fraction(0))
    vy = max(ext(ext(n * syy) - ext(sy * sy)), Fraction(0))
    d = f32(ext(sqrt_ext(vx) * sqrt_ext(vy)))
    num = f32(ext(ext(n * sxy) - ext(sx * sy)))
    if num == 0 and d == 0:
        return Fraction(1)
    if d == 0:
        d = f32(ext(Fraction(1, 100000)))
    r = f32(ext(Fraction(num) / d))
    if step:
        r = Fraction(r)
        if r >= 0:
            r = f32(ext(2 * r / ext(1 + r)))
        else:
            r = f32(ext(-2 * r / ext(r - 1)))
    return r


def option_number(ch):
    return "AB".find(ch) + 1


def score_responses(responses):
    odd = [0] * 12
    even = [0] * 12
    for s in range(12):
        for p in range(1, 25):
            code = SCORING_KEY[s][p - 1]
            item, option = code // 10, code % 10
            if option_number(responses[item - 1]) == option:
                if p % 2 == 1:
                    odd[s] += 1
                else:
                    even[s] += 1
    raw = [odd[s] + even[s] for s in range(12)]
    nof = 144 - sum(raw)
    pof = int(nof / 144 * 100 + 0.5)
    rci = correlate(odd, even, 12, True)
    return raw, nof, pof, rci


def exchange_order(values):
    value = list(values)
    order = list(range(1, len(values) + 1))
    for a in range(len(value) - 1):
        for b in range(a + 1, len(value)):
            if value[a] < value[b]:
                value[a], value[b] = value[b], value[a]
                order[a], order[b] = order[b], order[a]
    return order


def score(gender, responses, scale_scores):
    norm_group = 2 if gender == "F" else 1 if gender == "M" else 0
    if any(option_number(ch) for ch in responses):
        source = 1
    elif any(v >= 1 for v in scale_scores):
        source = 2
    else:
        source = 0
    if source == 2:
        raw, nof, pof, rci = list(scale_scores), 0, 0, Fraction(0)
    else:
        raw, nof, pof, rci = score_responses(responses)
    # an out-of-range stored score is looked up at the nearest end of the table
    col = [min(max(r, 0), 24) for r in raw]
    male = [MALE_NORMS[s][col[s]] for s in range(12)]
    female = [FEMALE_NORMS[s][col[s]] for s in range(12)]
    combined = [COMBINED_NORMS[s][col[s]] for s in range(12)]
    profile = female if norm_group == 2 else male
    similarity = [correlate(profile, OCCUPATIONAL_PROFILES[g], 12, False) for g in range(12)]
    order = exchange_order(similarity)
    return source, norm_group, raw, male, female, combined, similarity, order, nof, pof, rci


def hexnum(q):
    return float(q).hex()


def decode(field):
    return "" if field == "-" else bytes.fromhex(field).decode("latin-1")


def main():
    for line in sys.stdin:
        f = line.split()
        if not f:
            continue
        if f[0] == "K":
            tables = [SCORING_KEY, MALE_NORMS, FEMALE_NORMS, COMBINED_NORMS, OCCUPATIONAL_PROFILES]
            print("K", " ".join(str(v) for t in tables for row in t for v in row))
        elif f[0] == "R":
            gender, responses = decode(f[1]), decode(f[2])
            scores = [int(v) for v in f[3:15]]
            (source, group, raw, male, female, combined,
             similarity, order, nof, pof, rci) = score(gender, responses, scores)
            out = [str(source), str(group)]
            for part in (raw, male, female, combined):
                out += [str(v) for v in part]
            out += [hexnum(v) for v in similarity]
            out += [str(v) for v in order]
            out += [str(nof), str(pof), hexnum(rci)]
            print("R", " ".join(out))
        elif f[0] == "C":
            n, step = int(f[1]), f[2] == "1"
            x = [int(v) for v in f[3:3 + n]]
            y = [int(v) for v in f[3 + n:3 + 2 * n]]
            print("C", hexnum(correlate(x, y, n, step)))
        elif f[0] == "S":
            n = int(f[1])
            print("S", " ".join(str(v) for v in exchange_order([float.fromhex(v) for v in f[2:2 + n]])))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
