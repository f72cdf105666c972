"""Compresses one stream of a HUS or VIP file: the inverse of the readers'
decoder (sliding-window matches with static Huffman codes per block, window
of 2^10 bytes).

pack(data, block_codes) -> bytes. Every block carries its own three codes: the
code-length code (19 symbols), the literal/length code (511 symbols: bytes,
match lengths 3 to 256 as 256 to 509, 510 the end of the data) and the
position code (15 symbols). The last block ends with the end code."""
import heapq

WINDOW = 1 << 10
MIN_MATCH, MAX_MATCH = 3, 256
END_CODE = 510


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, count, value):
        for i in range(count - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                self.acc, self.n = 0, 0

    def finish(self):
        if self.n:
            self.put(8 - self.n, 0)
        return bytes(self.out)


def huffman_lengths(freq, limit=16):
    """Code lengths of a Huffman code for the used symbols, none longer than
    the limit (frequencies are flattened until the tree is shallow enough)."""
    f = list(freq)
    while True:
        used = [s for s, x in enumerate(f) if x]
        lengths = [0] * len(f)
        if len(used) < 2:
            return lengths
        heap = [(f[s], k, [s]) for k, s in enumerate(used)]
        heapq.heapify(heap)
        tie = len(heap)
        while len(heap) > 1:
            fa, _, a = heapq.heappop(heap)
            fb, _, b = heapq.heappop(heap)
            for s in a + b:
                lengths[s] += 1
            heapq.heappush(heap, (fa + fb, tie, a + b))
            tie += 1
        if max(lengths) <= limit:
            return lengths
        f = [(x + 1) // 2 if x else 0 for x in f]


def canonical_codes(lengths):
    """Shorter codes first; within a length, by symbol."""
    codes, code = [0] * len(lengths), 0
    for bits in range(1, 17):
        for s, l in enumerate(lengths):
            if l == bits:
                codes[s] = code
                code += 1
        code <<= 1
    return codes


def find_matches(data):
    """Tokens: ("lit", byte), ("match", length, p) with the source p + 1 bytes
    back, greedy over the last candidates of each three-byte prefix."""
    tokens, heads, i = [], {}, 0
    while i < len(data):
        best_len, best_p = 0, 0
        if i + MIN_MATCH <= len(data):
            for j in reversed(heads.get(bytes(data[i:i + 3]), [])[-64:]):
                if i - j > WINDOW:
                    break
                n = 0
                while n < MAX_MATCH and i + n < len(data) and data[j + n] == data[i + n]:
                    n += 1
                if n > best_len:
                    best_len, best_p = n, i - j - 1
                    if n == MAX_MATCH:
                        break
        step = best_len if best_len >= MIN_MATCH else 1
        if best_len >= MIN_MATCH:
            tokens.append(("match", best_len, best_p))
        else:
            tokens.append(("lit", data[i]))
        for k in range(i, i + step):
            if k + 3 <= len(data):
                heads.setdefault(bytes(data[k:k + 3]), []).append(k)
        i += step
    return tokens


def position_symbol(p):
    """The position code and its extra bits: 0 for p = 0, else j with
    2^(j-1) <= p < 2^j followed by the j - 1 low bits."""
    if p == 0:
        return 0, 0, 0
    j = p.bit_length()
    return j, j - 1, p - (1 << (j - 1))


def write_small_code(w, lengths, nbit, special):
    n = len(lengths)
    while n > 0 and lengths[n - 1] == 0:
        n -= 1
    w.put(nbit, n)
    i = 0
    while i < n:
        k = lengths[i]
        i += 1
        if k <= 6:
            w.put(3, k)
        else:
            w.put(k - 3, (1 << (k - 3)) - 2)
        if i == special:
            while i < 6 and lengths[i] == 0:
                i += 1
            w.put(2, (i - 3) & 3)


def length_runs(c_len):
    """The literal/length code lengths as code-length symbols: (symbol, extra
    bit count, extra value); runs of zeros in their three forms."""
    n = len(c_len)
    while n > 0 and c_len[n - 1] == 0:
        n -= 1
    out, i = [], 0
    while i < n:
        k = c_len[i]
        i += 1
        if k:
            out.append((k + 2, 0, 0))
            continue
        count = 1
        while i < n and c_len[i] == 0:
            i += 1
            count += 1
        if count <= 2:
            out += [(0, 0, 0)] * count
        elif count <= 18:
            out.append((1, 4, count - 3))
        elif count == 19:
            out += [(0, 0, 0), (1, 4, 15)]
        else:
            out.append((2, 9, count - 20))
    return n, out


def write_one_symbol(w, nbit, symbol):
    w.put(nbit, 0)
    w.put(nbit, symbol)


def write_block(w, tokens):
    c_freq, p_freq = [0] * 511, [0] * 15
    for t in tokens:
        if t[0] == "lit":
            c_freq[t[1]] += 1
        elif t[0] == "match":
            c_freq[t[1] + 253] += 1
            p_freq[position_symbol(t[2])[0]] += 1
        else:
            c_freq[END_CODE] += 1
    w.put(16, len(tokens))
    c_len = huffman_lengths(c_freq)
    if sum(1 for x in c_freq if x) < 2:
        write_one_symbol(w, 5, 0)
        write_one_symbol(w, 9, next(s for s, x in enumerate(c_freq) if x))
    else:
        n, runs = length_runs(c_len)
        t_freq = [0] * 19
        for s, _, _ in runs:
            t_freq[s] += 1
        t_len = huffman_lengths(t_freq)
        if sum(1 for x in t_freq if x) < 2:
            write_one_symbol(w, 5, runs[0][0])
            t_len = [0] * 19
        else:
            write_small_code(w, t_len, 5, 3)
        t_code = canonical_codes(t_len)
        w.put(9, n)
        for s, bits, extra in runs:
            w.put(t_len[s], t_code[s])
            w.put(bits, extra)
    c_code = canonical_codes(c_len)
    p_len = huffman_lengths(p_freq)
    used_p = [s for s, x in enumerate(p_freq) if x]
    if len(used_p) < 2:
        write_one_symbol(w, 5, used_p[0] if used_p else 0)
    else:
        write_small_code(w, p_len, 5, -1)
    p_code = canonical_codes(p_len)
    for t in tokens:
        if t[0] == "lit":
            w.put(c_len[t[1]], c_code[t[1]])
        elif t[0] == "match":
            c = t[1] + 253
            w.put(c_len[c], c_code[c])
            j, bits, extra = position_symbol(t[2])
            w.put(p_len[j], p_code[j])
            w.put(bits, extra)
        else:
            w.put(c_len[END_CODE], c_code[END_CODE])


def pack(data, block_codes=65535):
    tokens = find_matches(bytes(data)) + [("end",)]
    w = BitWriter()
    for at in range(0, len(tokens), block_codes):
        write_block(w, tokens[at:at + block_codes])
    return w.finish()
